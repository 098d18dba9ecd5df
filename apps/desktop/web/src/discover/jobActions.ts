// The detail pane's notes and scoring. Each refreshes what it touched on
// success and shows the back end's sentence in an error toast on failure;
// each resolves to whether it succeeded. Status moves and stars are
// guarded mutations of their own (lib/jobChanges).
import type { QueryClient } from "@tanstack/react-query";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshAfterJobChange, refreshKey } from "../lib/queryKeys";

export const saveNotes = (client: QueryClient, id: number, notes: string) =>
  attempt(async () => {
    await api.setNotes(id, notes);
    await refreshKey(client, queryKeys.job(id));
  });

export const scoreJob = (client: QueryClient, id: number) =>
  attempt(async () => {
    await api.evaluateJob(id);
    await refreshAfterJobChange(client, { kind: "score", id });
  });
