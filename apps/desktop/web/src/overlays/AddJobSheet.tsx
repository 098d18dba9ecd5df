import * as Dialog from "@radix-ui/react-dialog";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { motion } from "motion/react";
import { useRef, useState, type KeyboardEvent } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { toastFailure } from "../lib/attempt";
import { refreshAllKeys } from "../lib/queryKeys";
import type { ManualJob } from "../lib/types";
import { Button } from "../ui/Button";
import { OverlayDialog } from "../ui/OverlayDialog";
import { Field, TextArea, TextInput } from "../ui/inputs";

export interface AddJobSheetProps {
  open: boolean;
  onClose: () => void;
  onAdded: (id: number) => void;
  // Called once the sheet has appeared and taken the focus.
  onShown?: () => void;
}

type Form = Required<ManualJob>;

// The five texts in the order the back end's record lists them.
const EMPTY_FORM: Form = { url: "", company: "", title: "", location: "", description: "" };

const FIELDS: ReadonlyArray<{ key: keyof Form; label: string; placeholder: string }> = [
  { key: "title", label: "Job title", placeholder: "Senior Product Designer" },
  { key: "company", label: "Company", placeholder: "Acme" },
  { key: "location", label: "Location", placeholder: "Remote, or Berlin" },
  { key: "url", label: "Link", placeholder: "https://…" },
];

const filled = (text: string) => text.trim() !== "";

const SHEET_SPRING = { type: "spring", stiffness: 420, damping: 38 } as const;
const BACKDROP_FADE = { duration: 0.3, ease: [0.25, 0.1, 0.35, 1] } as const;

// A job found outside the followed boards, typed or pasted in. The sheet
// stays mounted for the life of the page, so a save outlives a close and a
// sheet opened again meanwhile stays busy until that save ends.
export function AddJobSheet({ open, onClose, onAdded, onShown }: AddJobSheetProps) {
  const client = useQueryClient();
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const [shownOpen, setShownOpen] = useState(open);
  const titleField = useRef<HTMLInputElement>(null);

  // Every opening starts empty, from its very first frame.
  if (open !== shownOpen) {
    setShownOpen(open);
    if (open) setForm(EMPTY_FORM);
  }

  const save = useMutation({
    mutationFn: (job: Form) => api.addJobManual(job),
    // The new job is on screen before the sheet makes way for it.
    onSuccess: async (id) => {
      await refreshAllKeys(client);
      toast.success("Job saved");
      onClose();
      onAdded(id);
    },
    onError: toastFailure,
  });

  const send = () => save.mutate(form);
  const ready = filled(form.title) && filled(form.company);
  // Ctrl or ⌘ with Enter always sends; the back end refuses a blank title
  // or company with its own sentence.
  const onKeyDown = (event: KeyboardEvent) => {
    if ((event.ctrlKey || event.metaKey) && event.key === "Enter") {
      event.preventDefault();
      send();
    }
  };
  const field = (key: keyof Form) => ({
    value: form[key],
    onChange: (event: { target: { value: string } }) =>
      setForm((current) => ({ ...current, [key]: event.target.value })),
  });

  return (
    <OverlayDialog open={open} onClose={onClose} fade={BACKDROP_FADE} layer="z-40">
      <Dialog.Content
        forceMount
        asChild
        onKeyDown={onKeyDown}
        onOpenAutoFocus={(event) => {
          event.preventDefault();
          titleField.current?.focus();
          onShown?.();
        }}
      >
        <motion.div
          className="fixed inset-x-0 top-0 z-40 mx-auto w-[560px] max-w-full rounded-b-[14px] bg-surface p-6 shadow-[0_0_0_0.5px_var(--color-hairline),0_20px_50px_rgb(0_0_0/0.22)]"
          initial={{ y: "-100%" }}
          animate={{ y: 0 }}
          exit={{ y: "-100%" }}
          transition={SHEET_SPRING}
        >
          <Dialog.Title className="text-headline font-semibold">Add a job</Dialog.Title>
          <Dialog.Description className="mt-1 text-callout text-ink-2">
            For jobs you find on LinkedIn, through a referral, or anywhere else. Paste the full description so Marrowin
            can score it.
          </Dialog.Description>
          <div className="mt-5 grid grid-cols-2 gap-3">
            {FIELDS.map(({ key, label, placeholder }) => (
              <Field key={key} label={label}>
                <TextInput ref={key === "title" ? titleField : undefined} placeholder={placeholder} {...field(key)} />
              </Field>
            ))}
            <Field label="Job description" className="col-span-2">
              <TextArea className="min-h-40" placeholder="Paste the posting here" {...field("description")} />
            </Field>
          </div>
          <div className="mt-5 flex justify-end gap-2">
            <Button variant="plain" onClick={onClose}>
              Cancel
            </Button>
            <Button variant="primary" busy={save.isPending} disabled={!ready} onClick={send}>
              Save job
            </Button>
          </div>
        </motion.div>
      </Dialog.Content>
    </OverlayDialog>
  );
}
