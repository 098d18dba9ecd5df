// Runs an action the user started. A failure shows the back end's sentence
// in an error toast.
import { toast } from "sonner";
import { errorText } from "./api";

// Shows a failure of something the user started: the back end's sentence.
export const toastFailure = (failure: unknown) => {
  toast.error(errorText(failure));
};

// The action's answer, or undefined after a failure.
export async function attemptAnswer<T>(action: () => Promise<T>): Promise<{ answer: T } | undefined> {
  try {
    return { answer: await action() };
  } catch (failure) {
    toastFailure(failure);
    return undefined;
  }
}

// Whether the action succeeded.
export async function attempt(action: () => Promise<unknown>): Promise<boolean> {
  return (await attemptAnswer(action)) !== undefined;
}
