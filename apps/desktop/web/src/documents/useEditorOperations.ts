import { useRef, useState } from "react";
import { toast } from "sonner";
import { errorText } from "../lib/api";

export interface Outcome<T> {
  // Applied only while the job the operation was asked for is still selected.
  apply?: (answer: T) => void;
  // Shown whatever is selected by then, such as the success toast.
  done?: (answer: T) => void;
}

// An editor's long operations (tailoring, writing, saving, exporting). The
// busy state is one value naming the operation that runs; a failure shows
// the back end's sentence in an error toast; an answer that comes after the
// user picked another job changes nothing but its toast.
export function useEditorOperations<Operation extends string>(jobId: number | null) {
  const [busy, setBusy] = useState<Operation | null>(null);
  const selected = useRef(jobId);
  selected.current = jobId;
  const isSelected = (askedFor: number | null) => selected.current === askedFor;

  const run = async <T>(operation: Operation, call: () => Promise<T>, { apply, done }: Outcome<T> = {}) => {
    const askedFor = jobId;
    setBusy(operation);
    try {
      const answer = await call();
      if (isSelected(askedFor)) apply?.(answer);
      done?.(answer);
    } catch (failure) {
      toast.error(errorText(failure));
    } finally {
      setBusy(null);
    }
  };

  return { busy, run };
}
