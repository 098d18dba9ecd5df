import type { HTMLAttributes, ReactNode } from "react";

export function KeyHint({ children }: { children: ReactNode }) {
  return (
    <kbd className="inline-flex h-5 min-w-5 items-center justify-center rounded-[5px] bg-fill px-1 font-sans text-caption text-ink-3">
      {children}
    </kbd>
  );
}

type Tone = "neutral" | "teal" | "indigo" | "coral" | "amber";

const TONE_CLASSES: Record<Tone, string> = {
  neutral: "bg-fill text-ink-2",
  teal: "bg-teal/12 text-teal-ink",
  indigo: "bg-indigo/12 text-indigo",
  coral: "bg-coral/12 text-coral-ink",
  amber: "bg-amber/15 text-amber-ink",
};

// A chip never wraps; one wider than the row it stands in is cut with an
// ellipsis, so that a long place or keyword never pushes the view sideways.
export function Chip({
  tone = "neutral",
  children,
  ...rest
}: Omit<HTMLAttributes<HTMLSpanElement>, "className"> & { tone?: Tone; children: ReactNode }) {
  return (
    <span
      className={`inline-flex h-5 max-w-full items-center whitespace-nowrap rounded-full px-2 text-caption font-medium ${TONE_CLASSES[tone]}`}
      {...rest}
    >
      <span className="truncate">{children}</span>
    </span>
  );
}

export function SectionTitle({ action, children }: { action?: ReactNode; children: ReactNode }) {
  return (
    <div className="mb-2 flex items-center justify-between">
      <h3 className="text-callout font-semibold text-ink">{children}</h3>
      {action}
    </div>
  );
}

export function Panel({ className = "", children }: { className?: string; children: ReactNode }) {
  return (
    <div
      className={`rounded-panel bg-surface shadow-[0_0_0_0.5px_var(--color-hairline),0_1px_2px_rgb(0_0_0/0.04)] ${className}`}
    >
      {children}
    </div>
  );
}
