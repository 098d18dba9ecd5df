import { Check, ChevronRight, CircleDashed, GitCompareArrows } from "lucide-react";
import { useState } from "react";
import type { LetterNotes } from "../../lib/types";
import { Chip, Panel } from "../../ui/marks";
import { findingArea, reviewVerdict } from "./letterTables";

function NoteList({ title, items, mark }: { title: string; items: readonly string[]; mark: "check" | "dashed" }) {
  if (items.length === 0) return null;
  return (
    <div className="flex flex-col gap-1.5">
      <p className="text-caption font-medium text-ink-2">{title}</p>
      <ul className="flex flex-col gap-1">
        {items.map((item, i) => (
          <li key={i} className="flex gap-2 text-callout">
            {mark === "check" ? (
              <Check size={14} className="mt-0.5 shrink-0 text-teal" />
            ) : (
              <CircleDashed size={14} className="mt-0.5 shrink-0 text-ink-3" />
            )}
            <span className="selectable">{item}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

// What the independent review said of the first draft, and what the
// revision did with it.
export function ReviewerCard({ notes }: { notes: LetterNotes }) {
  const [open, setOpen] = useState(false);
  const { review } = notes;
  const verdict = reviewVerdict(review.verdict);
  const count = review.findings.length;
  return (
    <Panel className="flex flex-col gap-3 p-4">
      <div className="flex items-center gap-2">
        <GitCompareArrows size={15} className="text-ink-2" />
        <h3 className="text-callout font-semibold">What the reviewer said</h3>
        <span className="flex-1 text-caption text-ink-3">First draft</span>
        <Chip tone={verdict.tone}>{verdict.label}</Chip>
      </div>
      {review.overall !== "" && <p className="selectable text-callout leading-relaxed">{review.overall}</p>}
      <NoteList title="Changed in the revision" items={notes.changes} mark="check" />
      <NoteList title="Not applied" items={notes.declined} mark="dashed" />
      {count > 0 && (
        <div className="flex flex-col gap-2">
          <button
            type="button"
            aria-expanded={open}
            onClick={() => setOpen(!open)}
            className="flex items-center gap-1 self-start text-callout font-medium text-selection hover:underline"
          >
            <ChevronRight size={14} className={`transition-transform ${open ? "rotate-90" : ""}`} />
            {open ? `Hide all ${count} review notes` : `Show all ${count} review notes`}
          </button>
          {open && (
            <ul className="flex flex-col gap-3 rounded-[10px] bg-fill p-3">
              {review.findings.map((finding, i) => (
                <li key={i} className="flex flex-col items-start gap-1 text-callout">
                  <Chip tone={finding.area === "grounding" ? "coral" : "neutral"}>{findingArea(finding.area)}</Chip>
                  {finding.quote !== "" && <p className="selectable text-ink-2 italic">“{finding.quote}”</p>}
                  <p className="selectable">{finding.problem}</p>
                  {finding.suggestion !== "" && <p className="selectable text-ink-2">{finding.suggestion}</p>}
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
      <p className="text-caption text-ink-3">
        Written {new Date(notes.written_at).toLocaleString()} with {notes.model}
      </p>
    </Panel>
  );
}
