import * as Dialog from "@radix-ui/react-dialog";
import { AnimatePresence, motion, type Transition } from "motion/react";
import type { ReactNode } from "react";

// A modal dialog over the whole window: a dimming backdrop that fades in
// and out, and the caller's `Dialog.Content` (drawn with `forceMount`, so
// that its own motion can play on the way out). Focus stays inside while
// it is open; Escape and a press on the backdrop call `onClose`. A dialog
// mounted already open (drawn afresh under a new key) appears in place,
// without its entrance.
export function OverlayDialog({
  open,
  onClose,
  fade,
  layer,
  children,
}: {
  open: boolean;
  onClose: () => void;
  fade: Transition;
  layer: string;
  children: ReactNode;
}) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <AnimatePresence initial={false}>
        {open && (
          <Dialog.Portal forceMount>
            <Dialog.Overlay forceMount asChild>
              <motion.div
                className={`fixed inset-0 bg-black/15 dark:bg-black/35 ${layer}`}
                initial={{ opacity: 0 }}
                animate={{ opacity: 1 }}
                exit={{ opacity: 0 }}
                transition={fade}
              />
            </Dialog.Overlay>
            {children}
          </Dialog.Portal>
        )}
      </AnimatePresence>
    </Dialog.Root>
  );
}
