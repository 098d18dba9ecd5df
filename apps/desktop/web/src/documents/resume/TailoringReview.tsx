import { Check, Sparkles } from "lucide-react";
import type { TailorResult } from "../../lib/types";
import { Button } from "../../ui/Button";
import { SectionTitle } from "../../ui/marks";
import { IssueList } from "../FactCheckBanner";
import { SuggestionRow } from "./SuggestionRow";
import { bulletKey, rewordedCount, toggleRejected, toggleRestored, type TailoringChoices } from "./tailoring";

// The review of a tailoring proposal: each suggestion beside its original,
// the bullets left out, and the two ways out.
export function TailoringReview({
  proposal,
  choices,
  setChoices,
  onApply,
  onDiscard,
}: {
  proposal: TailorResult;
  choices: TailoringChoices;
  setChoices: (choices: TailoringChoices) => void;
  onApply: () => void;
  onDiscard: () => void;
}) {
  const reworded = rewordedCount(proposal);
  const showSummary = proposal.summary_proposed !== "" && proposal.summary_proposed !== proposal.summary_original;

  return (
    <div className="flex flex-col gap-5">
      <div className="flex flex-col gap-1.5 rounded-[10px] bg-indigo/8 px-3.5 py-3 text-callout">
        <p className="flex items-center gap-2 font-medium text-indigo">
          <Sparkles size={14} />
          {reworded === 1 ? "1 bullet reworded" : `${reworded} bullets reworded`}, reordered for this job
        </p>
        {proposal.rationale !== "" && <p className="selectable text-ink">{proposal.rationale}</p>}
        <p className="text-caption text-ink-2">
          Companies, titles and dates always come from your profile. Anything that adds a fact is held back.
        </p>
      </div>

      {showSummary && (
        <section>
          <SectionTitle>Summary</SectionTitle>
          <SuggestionRow
            original={proposal.summary_original === "" ? "No summary" : proposal.summary_original}
            proposed={proposal.summary_proposed}
            accepted={choices.useSummary}
            issues={proposal.summary_issues}
            onToggle={() => setChoices({ ...choices, useSummary: !choices.useSummary })}
          />
        </section>
      )}

      {proposal.roles.map((role, r) => (
        <section key={r} aria-label={`${role.title}, ${role.company}`} className="flex flex-col gap-3">
          <SectionTitle>
            {role.title}, {role.company}
          </SectionTitle>
          {role.bullets.map((bullet, n) => {
            const key = bulletKey(r, n);
            return (
              <SuggestionRow
                key={key}
                original={bullet.original}
                proposed={bullet.proposed}
                accepted={!choices.rejected.has(key)}
                issues={bullet.issues}
                onToggle={() => setChoices(toggleRejected(choices, key))}
              />
            );
          })}
          {role.omitted.map(([index, text]) => {
            const restored = (choices.restored.get(r) ?? []).includes(index);
            return (
              <div
                key={`omitted-${index}`}
                className="flex items-start gap-2 rounded-[9px] border border-dashed border-fill-strong px-3 py-2"
              >
                <p
                  className={`selectable min-w-0 flex-1 text-callout ${restored ? "text-ink" : "text-ink-3 line-through"}`}
                >
                  {text}
                </p>
                <Button size="sm" variant="plain" onClick={() => setChoices(toggleRestored(choices, r, index))}>
                  {restored ? "Leave out" : "Add back"}
                </Button>
              </div>
            );
          })}
        </section>
      ))}

      {proposal.skill_issues.length > 0 && (
        <section>
          <SectionTitle>Skills</SectionTitle>
          <IssueList issues={proposal.skill_issues} />
        </section>
      )}

      <div className="sticky bottom-0 -mx-5 flex justify-end gap-2 border-t-[0.5px] border-hairline bg-window/90 px-5 py-3 backdrop-blur-[40px]">
        <Button variant="plain" onClick={onDiscard}>
          Discard suggestions
        </Button>
        <Button variant="primary" icon={<Check size={14} />} onClick={onApply}>
          Use these changes
        </Button>
      </div>
    </div>
  );
}
