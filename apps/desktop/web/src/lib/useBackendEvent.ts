// Listening to a back-end event for as long as a view is mounted.
import { useEffect, useRef } from "react";
import { listen } from "./shell";

// Returns a stop function that works before the subscription exists too: a
// view that unmounts first stops listening as soon as the subscription is set up.
export function stopWhenReady(pending: Promise<() => void>): () => void {
  let stop: (() => void) | null = null;
  let stopped = false;
  void pending.then((ready) => {
    if (stopped) ready();
    else stop = ready;
  });
  return () => {
    stopped = true;
    stop?.();
  };
}

export function useBackendEvent<T>(event: string, handler: (payload: T) => void): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => stopWhenReady(listen<T>(event, (payload) => latest.current(payload))), [event]);
}
