// The job changes that several views start (a status move, a star) as
// mutations of the query cache. A change waits for nothing else, but while
// one change of a kind is on its way for a job, a second press of the same
// kind for that job sends nothing more.
import { useMutation, useQueryClient, type QueryClient, type UseMutationOptions } from "@tanstack/react-query";
import { useCallback } from "react";
import { api } from "./api";
import { nextMoment, type Moment } from "./moments";
import type { Status } from "./types";

export interface StatusMove {
  id: number;
  status: Status;
}

export interface StarChange {
  id: number;
  starred: boolean;
}

type JobChange = { id: number };
type ChangeOptions<V, C> = Omit<UseMutationOptions<unknown, unknown, V, C>, "mutationKey" | "mutationFn">;

export const STATUS_MOVE = ["job-change", "status"] as const;
const STAR_CHANGE = ["job-change", "star"] as const;

// Stores a status move and answers the moment its acceptance reached the
// page, which the cache keeps as the move's answer: a read of jobs sent
// before that moment may have been answered before the move was stored.
export async function storeStatus({ id, status }: StatusMove): Promise<Moment> {
  await api.setStatus(id, status);
  return nextMoment();
}

// What became of a status move: on its way still, refused, or stored.
export type MoveOutcome = { state: "on-its-way" } | { state: "refused" } | { state: "stored"; at: Moment };

export type KnownMove = StatusMove & { outcome: MoveOutcome };

// The status moves that the cache remembers, from every view, oldest first.
// It forgets a settled one five minutes after nothing observes it any more.
export function knownStatusMoves(client: QueryClient): KnownMove[] {
  return client
    .getMutationCache()
    .findAll({ mutationKey: STATUS_MOVE, exact: true })
    .map(({ state }) => {
      const move = state.variables as StatusMove;
      if (state.status === "success") return { ...move, outcome: { state: "stored", at: state.data as Moment } };
      if (state.status === "error") return { ...move, outcome: { state: "refused" } };
      return { ...move, outcome: { state: "on-its-way" } };
    });
}

export function isChangePending(client: QueryClient, kind: readonly unknown[], id: number): boolean {
  const sameJob = (variables: unknown) => (variables as JobChange | undefined)?.id === id;
  return client.isMutating({ mutationKey: kind, exact: true, predicate: (m) => sameJob(m.state.variables) }) > 0;
}

// Resolves to whether the change was sent and accepted; a press held back
// by the guard resolves to false at once.
export async function sendUnlessPending<V extends JobChange>(
  client: QueryClient,
  kind: readonly unknown[],
  variables: V,
  mutate: (variables: V) => Promise<unknown>,
): Promise<boolean> {
  if (isChangePending(client, kind, variables.id)) return false;
  try {
    await mutate(variables);
    return true;
  } catch {
    return false;
  }
}

function useGuardedChange<V extends JobChange, C>(
  kind: readonly unknown[],
  send: (variables: V) => Promise<unknown>,
  options: ChangeOptions<V, C>,
): (variables: V) => Promise<boolean> {
  const client = useQueryClient();
  const { mutateAsync } = useMutation({ mutationKey: kind, mutationFn: send, ...options });
  return useCallback(
    (variables: V) => sendUnlessPending(client, kind, variables, mutateAsync),
    [client, kind, mutateAsync],
  );
}

export function useStatusMove<V extends StatusMove = StatusMove, C = unknown>(options: ChangeOptions<V, C>) {
  return useGuardedChange<V, C>(STATUS_MOVE, storeStatus, options);
}

export function useStarChange(options: ChangeOptions<StarChange, unknown>) {
  return useGuardedChange(STAR_CHANGE, ({ id, starred }) => api.setStarred(id, starred), options);
}
