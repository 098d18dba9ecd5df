import { memo, useCallback } from "react";
import type { Status } from "../lib/types";
import { STATUS_LABELS } from "../lib/vocabulary";
import { columnDot, leadsOn, type DotTone } from "./board";

const DOT_CLASSES: Record<DotTone, string> = {
  teal: "bg-teal",
  "fill-strong": "bg-fill-strong",
  "ink-3": "bg-ink-3",
};

// One status of the board: a drop target named by its status, with its
// header and the scrolling body that its cards are drawn into (`onBody`
// receives that element). While it is the target of a drag the board marks
// it (`data-target`), which highlights it. The highlight comes and goes at
// once: a fade would paint the column again, every card in it, on each of
// its frames, at every change of target and at the drop.
export const PipelineColumn = memo(function PipelineColumn({
  status,
  count,
  onBody,
}: {
  status: Status;
  count: number;
  onBody: (status: Status, body: HTMLElement | null) => void;
}) {
  const bodyRef = useCallback((body: HTMLElement | null) => onBody(status, body), [onBody, status]);
  return (
    <section
      aria-label={STATUS_LABELS[status]}
      data-status={status}
      className="flex w-62 shrink-0 flex-col rounded-panel data-target:bg-selection/8"
    >
      <header className="flex h-8 shrink-0 items-center gap-2 px-1">
        <span className={`size-2 shrink-0 rounded-full ${DOT_CLASSES[columnDot(status, count)]}`} />
        <h2 className="text-callout font-semibold">{STATUS_LABELS[status]}</h2>
        {count > 0 && <span className="tabular text-callout text-ink-3">{count}</span>}
        {/* The line runs on across the gap to the next column's edge. */}
        {leadsOn(status) && (
          <span aria-hidden className="-mr-4 ml-1 flex-1 border-t-2 border-dotted border-fill-strong" />
        )}
      </header>
      <div ref={bodyRef} className="scroll flex min-h-24 flex-1 flex-col gap-2 py-1" data-column-body />
    </section>
  );
});
