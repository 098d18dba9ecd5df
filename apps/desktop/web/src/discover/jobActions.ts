// The job changes that the Discover view and the detail pane start. Each
// refreshes what it touched on success and shows the back end's sentence in
// an error toast on failure; each resolves to whether it succeeded.
import type { QueryClient } from "@tanstack/react-query";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshAfterJobChange, refreshKey } from "../lib/queryKeys";
import type { Status } from "../lib/types";

// The refresh is awaited so callers go on only once the new data is on screen.
export const moveJob = (client: QueryClient, id: number, status: Status) =>
  attempt(async () => {
    await api.setStatus(id, status);
    await refreshAfterJobChange(client);
  });

export const starJob = (client: QueryClient, id: number, starred: boolean) =>
  attempt(async () => {
    await api.setStarred(id, starred);
    void refreshAfterJobChange(client);
  });

export const saveNotes = (client: QueryClient, id: number, notes: string) =>
  attempt(async () => {
    await api.setNotes(id, notes);
    await refreshKey(client, queryKeys.job(id));
  });

export const scoreJob = (client: QueryClient, id: number) =>
  attempt(async () => {
    await api.evaluateJob(id);
    await refreshAfterJobChange(client);
  });
