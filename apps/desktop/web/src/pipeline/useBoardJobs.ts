import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useSyncExternalStore } from "react";
import { queryKeys } from "../lib/queryKeys";
import type { JobSummary } from "../lib/types";
import { isBoardList, readBoard } from "./boardMoves";

const NO_JOBS: readonly JobSummary[] = [];

// The board list as the cache holds it, read again as soon as that entry
// changes: a drop must redraw the board in the same frame in which the copy
// under the pointer starts to settle onto the card's new place, and a
// query's own notice to the view only follows a moment later.
export function useBoardJobs(): readonly JobSummary[] {
  const client = useQueryClient();
  // Keeps the list read and refreshed; the view reads the cache itself, so
  // the query's own notices redraw nothing.
  useQuery({ queryKey: queryKeys.pipelineJobs, queryFn: () => readBoard(client), notifyOnChangeProps: [] });
  const subscribe = useCallback(
    (changed: () => void) =>
      client.getQueryCache().subscribe((event) => {
        if (isBoardList(event.query)) changed();
      }),
    [client],
  );
  return useSyncExternalStore(subscribe, () => client.getQueryData<JobSummary[]>(queryKeys.pipelineJobs) ?? NO_JOBS);
}
