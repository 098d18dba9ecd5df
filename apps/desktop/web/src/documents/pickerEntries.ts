// The entries of the Documents view's job picker.
import type { JobSummary } from "../lib/types";
import { CLOSED_STATUSES } from "../lib/vocabulary";

export interface PickerEntry {
  value: number | null; // null stands for no job
  label: string;
}

// The statuses whose jobs the picker reads; "new" and "hired" are left out.
export const PICKER_STATUSES = [
  "saved",
  "evaluated",
  "applied",
  "responded",
  "assessment",
  "interview",
  "offer",
] as const;
export const PICKER_LIMIT = 300;

export const jobLabel = (job: Pick<JobSummary, "title" | "company">): string => `${job.title} at ${job.company}`;

// With `baseLabel` (the resume) the first entry is the base resume; without
// it a placeholder stands for no job only until a job is chosen. A selected
// job that the list lacks still gets an entry, so the picker never shows
// another job than the one the editor holds.
export function pickerEntries(jobs: readonly JobSummary[], jobId: number | null, baseLabel?: string): PickerEntry[] {
  const entries: PickerEntry[] = [];
  if (baseLabel !== undefined) entries.push({ value: null, label: baseLabel });
  else if (jobId === null) entries.push({ value: null, label: "Choose a job…" });
  const open = jobs.filter((job) => !CLOSED_STATUSES.includes(job.status));
  if (jobId !== null && !open.some((job) => job.id === jobId)) entries.push({ value: jobId, label: "This job" });
  return [...entries, ...open.map((job) => ({ value: job.id, label: jobLabel(job) }))];
}
