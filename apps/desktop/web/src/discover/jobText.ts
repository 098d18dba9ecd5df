// Texts about one job that its row and its detail pane show.
import { daysSince, relativeAge } from "../lib/format";
import { SOURCE_LABELS } from "../lib/vocabulary";
import type { JobSummary } from "../lib/types";

// Postings open this many days or fewer are not flagged as old.
export const STALE_AFTER_DAYS = 45;

type Dated = Pick<JobSummary, "posted_at" | "first_seen_at">;

// Days since posting when that is long enough to warn about; a job without
// a posting time never warns, since its first-seen time says nothing of the
// posting's age.
export function staleDays(job: Pick<JobSummary, "posted_at">, now: number = Date.now()): number | null {
  const days = daysSince(job.posted_at, now);
  return days !== null && days > STALE_AFTER_DAYS ? days : null;
}

export function jobAge(job: Dated, now: number = Date.now()): string {
  return relativeAge(job.posted_at ?? job.first_seen_at, now);
}

export function sourceName(source: string): string {
  return Object.hasOwn(SOURCE_LABELS, source) ? SOURCE_LABELS[source] : source;
}

export function postedCaption(job: Dated & Pick<JobSummary, "source">, now: number = Date.now()): string {
  const age = jobAge(job, now);
  const lowered = age.charAt(0).toLowerCase() + age.slice(1);
  return `${job.posted_at ? "Posted" : "Found"} ${lowered} on ${sourceName(job.source)}`;
}

export function staleWarning(days: number): string {
  return `Posted ${days} days ago. Long-open roles are often filled or paused, so confirm it's active before tailoring.`;
}

// Jobs added by hand without a link carry an address of their own scheme,
// which no browser can open.
export function hasPostingLink(url: string): boolean {
  return !url.startsWith("manual://");
}
