// A move on the Pipeline board. The card takes its new column at once, in
// the cached board list, and then the move's set_status goes out. Moves are
// not locked: every release sends its own. The moves of one job go out one
// after the other, in the order they were made, so that the store ends with
// the last one; and every reading of the board shows the moves that it may
// have missed, so that no read, however late it arrives, puts a card back.
//
// Once a move has been accepted or refused, every cached answer is stale and
// those on screen are read again, the board too. After a refusal its read
// puts the card back where the store has it; after an acceptance it brings
// the list on screen already, which the cache keeps as it is (answers are
// shared structurally), so no card is drawn again.
import { MutationObserver, hashKey, type Query, type QueryClient } from "@tanstack/react-query";
import { api } from "../lib/api";
import { STATUS_MOVE, knownStatusMoves, storeStatus, type StatusMove } from "../lib/jobChanges";
import { nextMoment, type Moment } from "../lib/moments";
import { queryKeys, refreshAllKeys } from "../lib/queryKeys";
import type { JobSummary } from "../lib/types";
import { BOARD_FILTER, withMissedMoves, withStatus } from "./board";

// The board list as the back end answered it, with the moves made over it
// that the answer may lack. A read that is still on its way when a card is
// dropped is left to arrive: it may bring jobs that a scan has just stored.
export async function readBoard(client: QueryClient): Promise<JobSummary[]> {
  const sentAt = nextMoment();
  const jobs = await api.listJobs(BOARD_FILTER);
  return withMissedMoves(jobs, sentAt, knownStatusMoves(client));
}

const BOARD_HASH = hashKey(queryKeys.pipelineJobs);

export const isBoardList = (query: Pick<Query, "queryHash">) => query.queryHash === BOARD_HASH;

// Moves the job's card to `status` at once and stores the move; resolves
// when the back end has accepted it and rejects with its refusal. The cache
// is refreshed in either case, also when the board is no longer shown.
export async function moveOnBoard(client: QueryClient, move: StatusMove): Promise<void> {
  client.setQueryData<JobSummary[]>(queryKeys.pipelineJobs, (jobs) => jobs && withStatus(jobs, move.id, move.status));
  const observer = new MutationObserver<Moment, unknown, StatusMove>(client, {
    mutationKey: STATUS_MOVE,
    scope: { id: `status-of-job-${move.id}` },
    mutationFn: storeStatus,
  });
  try {
    await observer.mutate(move);
  } finally {
    // Lets the cache forget the settled move in time.
    observer.reset();
    void refreshAllKeys(client);
  }
}
