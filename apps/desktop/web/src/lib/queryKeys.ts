// The keys under which views cache the back end's answers, and the refreshes
// that follow a change. A key is a list whose first element names the kind of
// answer; refreshing a key refreshes every key that begins with it.
import type { QueryClient } from "@tanstack/react-query";
import type { JobFilter } from "./types";

export const queryKeys = {
  pipelineCounts: ["pipeline-counts"] as const,
  paletteJobs: (text: string) => ["palette-jobs", text] as const,
  job: (id: number) => ["job", id] as const,
  evaluation: (id: number) => ["evaluation", id] as const,
  jobs: (filter: JobFilter) => ["jobs", filter] as const,
  anyJobs: ["jobs", "any"] as const,
  pipelineJobs: ["jobs", "pipeline"] as const,
  documentPickerJobs: ["jobs", "document-picker"] as const,
  boards: ["boards"] as const,
  profile: ["profile"] as const,
  aiSettings: ["ai-settings"] as const,
  detect: (url: string) => ["detect", url] as const,
  providers: ["providers"] as const,
  sourceKeys: ["source-keys"] as const,
  seeds: ["seeds"] as const,
  usage: ["usage"] as const,
  storedResume: (jobId: number | null) => ["stored-resume", jobId] as const,
  storedLetter: (jobId: number | null) => ["stored-letter", jobId] as const,
};

// The sidebar's counts are read every 30 seconds; every other read happens
// when a view needs it.
export const PIPELINE_COUNTS_INTERVAL_MS = 30_000;

// A change of jobs (one added by hand, a status, a star, a score, a scan)
// can show in any answer: a job added again under the same company and title
// updates the stored one, whose detail may be on screen, and a score moves a
// job on and costs tokens. So every cached answer is marked stale and those
// on screen are read again; resolves once they have arrived.
export function refreshAllKeys(client: QueryClient): Promise<void> {
  return client.invalidateQueries();
}

// Every other change refreshes only its own key.
export function refreshKey(client: QueryClient, key: readonly unknown[]): Promise<void> {
  return client.invalidateQueries({ queryKey: key });
}
