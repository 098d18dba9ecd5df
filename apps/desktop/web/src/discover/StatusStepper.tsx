import type { ReactNode } from "react";
import { CLOSED_STATUSES, STATUS_LABELS, STEPPER_STATUSES } from "../lib/vocabulary";
import type { Status } from "../lib/types";
import { currentStepIndex } from "./stepper";

function dotClass(index: number, current: number): string {
  if (index === current)
    return "size-3 bg-teal shadow-[0_0_0_4px_color-mix(in_srgb,var(--color-teal)_20%,transparent)]";
  if (index < current) return "size-2 bg-teal";
  return "size-2 bg-fill-strong group-enabled:group-hover:bg-ink-3";
}

// The seven steps of an application in progress; each step moves the job
// there, the current one included. `children`, such as the buttons that
// triage a new job, stand at the end of the last step's line, and on a line
// of their own only when that one has no room: with the gap kept small, the
// smallest window's pane still holds them beside the last steps.
//
// In a narrow pane the steps wrap. Each step stands behind a 28-px lead that
// holds the connector from the step before, and every line starts with a
// lead: the line runs from 28 px left of the stepper's box, and that strip,
// up to the gap before the step, is clipped. So no line begins with a
// connector, and a step wraps only when it would not fit without its lead.
export function StatusStepper({
  status,
  onMove,
  children,
}: {
  status: Status;
  onMove?: (status: Status) => void;
  children?: ReactNode;
}) {
  const current = currentStepIndex(status);
  return (
    <div className="-ml-7 flex flex-wrap items-center gap-y-2 [clip-path:inset(-8px_-8px_-8px_24px)]">
      <ol aria-label="Application progress" className="contents">
        {STEPPER_STATUSES.map((step, index) => (
          <li key={step} className="relative flex items-start pl-7">
            {index > 0 && (
              <span
                aria-hidden
                className={`absolute top-[5px] left-1 w-5 border-t-2 border-dotted ${index <= current ? "border-teal" : "border-fill-strong"}`}
              />
            )}
            <button
              type="button"
              title={`Move to ${STATUS_LABELS[step]}`}
              disabled={!onMove}
              aria-current={index === current ? "step" : undefined}
              data-reached={index <= current}
              onClick={() => onMove?.(step)}
              className="group flex flex-col items-center gap-1 enabled:cursor-pointer"
            >
              <span className="flex h-3 items-center">
                <span className={`rounded-full transition-all duration-300 ease-spring ${dotClass(index, current)}`} />
              </span>
              <span
                className={`whitespace-nowrap text-caption ${index === current ? "font-semibold text-ink" : "text-ink-3"}`}
              >
                {STATUS_LABELS[step]}
              </span>
            </button>
          </li>
        ))}
      </ol>
      {CLOSED_STATUSES.includes(status) && (
        <span className="ml-3 text-caption font-medium text-coral-ink">{STATUS_LABELS[status]}</span>
      )}
      {children && <div className="ml-auto flex gap-2 pl-1">{children}</div>}
    </div>
  );
}
