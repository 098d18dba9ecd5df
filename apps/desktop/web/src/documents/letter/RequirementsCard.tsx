import type { LetterNotes } from "../../lib/types";
import { Chip, Panel } from "../../ui/marks";
import { REQUIREMENT_STATUSES, requirementStatus, type Tone } from "./letterTables";

const DOT_TONES: Record<Tone, string> = { teal: "bg-teal", amber: "bg-amber", coral: "bg-coral" };

// What the posting asks for and how the letter answers each requirement.
export function RequirementsCard({ notes }: { notes: LetterNotes }) {
  const { requirements } = notes;
  if (requirements.length === 0) return null;
  return (
    <Panel className="flex flex-col gap-3 p-4">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="flex-1 text-callout font-semibold">What the posting asks for</h3>
        {REQUIREMENT_STATUSES.map(({ status, label, tone }) => {
          const count = requirements.filter((entry) => entry.status === status).length;
          return (
            count > 0 && (
              <Chip key={status} tone={tone}>
                {count} {label}
              </Chip>
            )
          );
        })}
      </div>
      <ul className="flex flex-col gap-2">
        {requirements.map((entry, i) => {
          const known = requirementStatus(entry.status);
          return (
            <li key={i} className="flex gap-2.5">
              <span
                title={known?.label ?? entry.status}
                className={`mt-1.5 size-2 shrink-0 rounded-full ${known ? DOT_TONES[known.tone] : "bg-fill-strong"}`}
              />
              <div className="min-w-0 flex-1">
                <p className="selectable text-callout">{entry.requirement}</p>
                {entry.evidence !== "" && <p className="selectable text-caption text-ink-3">{entry.evidence}</p>}
              </div>
            </li>
          );
        })}
      </ul>
      <p className="text-caption text-ink-3">
        Bridged means the letter names the gap and connects it to something you have done. Gaps are left honest rather
        than hidden.
      </p>
    </Panel>
  );
}
