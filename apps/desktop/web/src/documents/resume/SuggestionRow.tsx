import { Check, Undo2 } from "lucide-react";
import type { GateFinding } from "../../lib/types";
import { Button } from "../../ui/Button";
import { IssueList } from "../FactCheckBanner";
import { hasBlock } from "../findings";

// One original text and its suggestion. A suggestion the fact gate holds
// back shows the original and can't be taken.
export function SuggestionRow({
  original,
  proposed,
  accepted,
  issues,
  onToggle,
}: {
  original: string;
  proposed: string;
  accepted: boolean;
  issues: readonly GateFinding[];
  onToggle: () => void;
}) {
  const held = hasBlock(issues);
  const differs = original.trim() !== proposed.trim();
  const shown = held || !accepted ? original : proposed;
  return (
    <div className="flex flex-col gap-1.5" data-suggestion={held ? "held" : accepted ? "accepted" : "declined"}>
      <div
        className={`selectable rounded-[9px] px-3 py-2 text-callout leading-relaxed ${
          held ? "bg-coral/10" : "bg-surface shadow-[0_0_0_0.5px_var(--color-hairline)]"
        }`}
      >
        {shown}
      </div>
      {differs && (
        <div className="flex items-start gap-2">
          <p className="selectable min-w-0 flex-1 text-caption text-ink-3">
            {held ? (
              <>
                Held back: <s>{proposed}</s>
              </>
            ) : accepted ? (
              `Was: ${original}`
            ) : (
              `Suggested: ${proposed}`
            )}
          </p>
          {!held && (
            <Button
              size="sm"
              variant="plain"
              icon={accepted ? <Undo2 size={13} /> : <Check size={13} />}
              onClick={onToggle}
            >
              {accepted ? "Use original" : "Use suggestion"}
            </Button>
          )}
        </div>
      )}
      <IssueList issues={issues} />
    </div>
  );
}
