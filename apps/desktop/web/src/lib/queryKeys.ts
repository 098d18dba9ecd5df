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

// The keys that begin every answer of a kind, for refreshing them all.
const EVERY = {
  jobList: ["jobs"],
  paletteJobs: ["palette-jobs"],
  job: ["job"],
} as const;

// A change the page made to jobs, or a scan that stored new ones.
export type JobChange =
  | { kind: "status"; id: number }
  | { kind: "star"; id: number }
  | { kind: "score"; id: number }
  | { kind: "added" }
  | { kind: "scan" };

// What each change can alter. Every list of jobs and the command menu's
// matches show statuses, stars and scores; only a status counts in the
// sidebar. A score moves an unscored job on to "evaluated" and costs tokens.
// A scan also updates jobs already stored (any detail may change) and each
// board's last run.
export function keysAfterJobChange(change: JobChange): readonly (readonly unknown[])[] {
  const lists = [EVERY.jobList, EVERY.paletteJobs];
  switch (change.kind) {
    case "status":
      return [...lists, queryKeys.pipelineCounts, queryKeys.job(change.id)];
    case "star":
      return [...lists, queryKeys.job(change.id)];
    case "score":
      return [
        ...lists,
        queryKeys.pipelineCounts,
        queryKeys.job(change.id),
        queryKeys.evaluation(change.id),
        queryKeys.usage,
      ];
    case "added":
      return [...lists, queryKeys.pipelineCounts];
    case "scan":
      return [...lists, queryKeys.pipelineCounts, EVERY.job, queryKeys.boards];
  }
}

// Refreshes the answers a job change can alter, and no others.
export async function refreshAfterJobChange(client: QueryClient, change: JobChange): Promise<void> {
  await Promise.all(keysAfterJobChange(change).map((queryKey) => client.invalidateQueries({ queryKey })));
}

// Every other change refreshes only its own key.
export function refreshKey(client: QueryClient, key: readonly unknown[]): Promise<void> {
  return client.invalidateQueries({ queryKey: key });
}
