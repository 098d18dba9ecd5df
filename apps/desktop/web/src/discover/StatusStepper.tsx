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
// there, the current one included. In a narrow pane the steps wrap onto a
// second line, each with the connector that leads to it, so the line picks
// up where the first one ended.
export function StatusStepper({ status, onMove }: { status: Status; onMove?: (status: Status) => void }) {
  const current = currentStepIndex(status);
  return (
    <div className="flex flex-wrap items-center gap-y-2">
      <ol aria-label="Application progress" className="flex flex-wrap items-start gap-y-2">
        {STEPPER_STATUSES.map((step, index) => (
          <li key={step} className="flex items-start">
            {index > 0 && (
              <span
                aria-hidden
                className={`mx-1 mt-[5px] w-5 border-t-2 border-dotted ${index <= current ? "border-teal" : "border-fill-strong"}`}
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
    </div>
  );
}
