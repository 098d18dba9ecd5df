// Where a status stands on the seven-step application stepper.
import { CLOSED_STATUSES, STEPPER_STATUSES } from "../lib/vocabulary";
import type { Status } from "../lib/types";

// −1 for a job not yet in progress or closed; "assessment" sits on the
// "responded" step, as it is a kind of response.
export function currentStepIndex(status: Status): number {
  if (status === "new" || CLOSED_STATUSES.includes(status)) return -1;
  return STEPPER_STATUSES.indexOf(status === "assessment" ? "responded" : status);
}
