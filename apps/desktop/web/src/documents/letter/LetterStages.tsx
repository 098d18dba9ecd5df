import { Check } from "lucide-react";
import { LETTER_STAGES, passStates, type PassState } from "./letterTables";

const DOT_CLASSES: Record<PassState, string> = {
  current: "size-3 animate-pulse bg-teal shadow-[0_0_0_4px_color-mix(in_srgb,var(--color-teal)_22%,transparent)]",
  done: "size-2.5 bg-teal",
  waiting: "size-2.5 bg-fill-strong",
};

// The three writing passes: done, running or waiting.
export function LetterStages({ stage }: { stage: string | null }) {
  const states = passStates(stage);
  return (
    <ol aria-label="Writing passes" className="flex flex-col">
      {LETTER_STAGES.map((entry, i) => {
        const state = states[i];
        const last = i === LETTER_STAGES.length - 1;
        return (
          <li key={entry.stage} data-stage={entry.stage} data-state={state} className="flex gap-3">
            <div className="flex w-3 shrink-0 flex-col items-center pt-1">
              <span className={`shrink-0 rounded-full ${DOT_CLASSES[state]}`} />
              {!last && (
                <span
                  className={`mt-1.5 w-0 flex-1 border-l-2 border-dotted ${state === "done" ? "border-teal" : "border-fill-strong"}`}
                />
              )}
            </div>
            <div className={`min-w-0 flex-1 ${last ? "" : "pb-5"}`}>
              <p
                className={`flex items-center gap-1.5 text-callout font-medium ${state === "current" ? "text-teal" : "text-ink"}`}
              >
                {state === "current" ? `${entry.running}…` : entry.title}
                {state === "done" && <Check size={13} aria-label="done" className="text-teal" />}
              </p>
              <p className="mt-0.5 text-caption text-ink-3">{entry.detail}</p>
            </div>
          </li>
        );
      })}
    </ol>
  );
}
