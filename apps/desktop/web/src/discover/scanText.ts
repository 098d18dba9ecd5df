// The toast that ends a scan, from the scan's summary.
import type { ScanSummary } from "../lib/types";

export type ScanToast =
  { kind: "plain"; title: string; description: string } | { kind: "success"; title: string; description?: string };

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

// What a finished check found; the command menu's check says the same.
export function newJobsTitle(newJobs: number): string {
  return newJobs > 0 ? `Found ${newJobs} new ${plural(newJobs, "job", "jobs")}` : "No new jobs since the last check";
}

export function scanToast(summary: ScanSummary): ScanToast {
  if (summary.boards === 0) {
    return {
      kind: "plain",
      title: "Pick some companies to follow first",
      description: "Open Companies to choose where Marrowin looks.",
    };
  }
  const title = newJobsTitle(summary.new_jobs);
  if (summary.errors <= 0) return { kind: "success", title };
  const description = `${summary.errors} ${plural(summary.errors, "company", "companies")} couldn't be reached. See Companies for details.`;
  return { kind: "success", title, description };
}

export function scanLabel(running: boolean, progress: { done: number; total: number } | null): string {
  return running && progress ? `Checking ${progress.done} of ${progress.total}` : "Check for new jobs";
}

export function scanFraction(progress: { done: number; total: number }): number {
  return progress.done / Math.max(1, progress.total);
}
