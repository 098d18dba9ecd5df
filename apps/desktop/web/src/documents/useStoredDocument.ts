import { useQuery, type skipToken } from "@tanstack/react-query";
import { useEffect, useEffectEvent } from "react";

// The stored document of the job an editor shows, read each time the editor
// comes to that job and handed to `onLoaded` once it arrives, unless the
// editor has moved on to another job by then: the answer belongs to its key.
//
// From then on the editor's copy is the one being edited, so the read is
// never repeated under the user's edits (it never goes stale) and is dropped
// as soon as the editor leaves the job (no cache time): coming back reads
// the document again, with whatever was saved meanwhile. A failed read
// shows the back end's sentence in an error toast.
export function useStoredDocument<T>(
  queryKey: readonly unknown[],
  read: (() => Promise<T>) | typeof skipToken,
  onLoaded: (stored: T) => void,
): void {
  const { data } = useQuery({
    queryKey,
    queryFn: read,
    staleTime: Infinity,
    gcTime: 0,
    meta: { toastFailure: true },
  });
  const loaded = useEffectEvent(onLoaded);
  useEffect(() => {
    if (data !== undefined) loaded(data);
  }, [data]);
}
