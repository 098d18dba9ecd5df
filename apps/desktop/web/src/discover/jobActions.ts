// The detail pane's notes and scoring. Saved notes refresh the job, a score
// every cached answer; a failure shows the back end's sentence in an error
// toast. Each resolves to whether it succeeded. Status moves and stars are
// guarded mutations of their own (lib/jobChanges).
import type { QueryClient } from "@tanstack/react-query";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshAllKeys, refreshKey } from "../lib/queryKeys";

export const saveNotes = (client: QueryClient, id: number, notes: string) =>
  attempt(async () => {
    await api.setNotes(id, notes);
    await refreshKey(client, queryKeys.job(id));
  });

export const scoreJob = (client: QueryClient, id: number) =>
  attempt(async () => {
    await api.evaluateJob(id);
    await refreshAllKeys(client);
  });
