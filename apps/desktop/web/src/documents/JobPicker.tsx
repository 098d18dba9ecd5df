import { ChevronDown } from "lucide-react";
import type { JobSummary } from "../lib/types";
import { pickerEntries } from "./pickerEntries";

// The job a document is for. Entry values are texts in the element: the
// empty text stands for no job.
export function JobPicker({
  jobs,
  jobId,
  onChange,
  baseLabel,
}: {
  jobs: readonly JobSummary[];
  jobId: number | null;
  onChange: (jobId: number | null) => void;
  baseLabel?: string;
}) {
  const entries = pickerEntries(jobs, jobId, baseLabel);
  return (
    <div className="relative min-w-0 max-w-[280px] shrink">
      <select
        aria-label="Document for"
        title={entries.find((entry) => entry.value === jobId)?.label}
        value={jobId === null ? "" : String(jobId)}
        onChange={(event) => onChange(event.target.value === "" ? null : Number(event.target.value))}
        className="h-7 w-full min-w-24 appearance-none truncate rounded-control bg-surface pr-7 pl-2.5 text-callout text-ink shadow-[0_0_0_0.5px_var(--color-hairline),0_1px_1.5px_rgb(0_0_0/0.06)]"
      >
        {entries.map((entry) => (
          <option key={entry.value ?? "none"} value={entry.value === null ? "" : String(entry.value)}>
            {entry.label}
          </option>
        ))}
      </select>
      <ChevronDown size={14} className="pointer-events-none absolute top-1/2 right-2 -translate-y-1/2 text-ink-3" />
    </div>
  );
}
