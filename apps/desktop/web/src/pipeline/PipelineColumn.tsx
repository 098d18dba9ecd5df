import { useDroppable } from "@dnd-kit/core";
import type { JobSummary, Status } from "../lib/types";
import { STATUS_LABELS } from "../lib/vocabulary";
import { columnDot, leadsOn, type DotTone } from "./board";
import { PipelineCard } from "./PipelineCard";

const DOT_CLASSES: Record<DotTone, string> = {
  teal: "bg-teal",
  "fill-strong": "bg-fill-strong",
  "ink-3": "bg-ink-3",
};

// One status of the board: a drop target whose identity is the status.
export function PipelineColumn({
  status,
  jobs,
  onOpen,
}: {
  status: Status;
  jobs: readonly JobSummary[];
  onOpen: (id: number) => void;
}) {
  const { setNodeRef, isOver } = useDroppable({ id: status });
  return (
    <section
      ref={setNodeRef}
      aria-label={STATUS_LABELS[status]}
      data-status={status}
      data-target={isOver}
      className={`flex w-62 shrink-0 flex-col rounded-panel transition-colors ${isOver ? "bg-selection/8" : ""}`}
    >
      <header className="flex h-8 shrink-0 items-center gap-2 px-1">
        <span className={`size-2 shrink-0 rounded-full ${DOT_CLASSES[columnDot(status, jobs.length)]}`} />
        <h2 className="text-callout font-semibold">{STATUS_LABELS[status]}</h2>
        {jobs.length > 0 && <span className="tabular text-callout text-ink-3">{jobs.length}</span>}
        {/* The line runs on across the gap to the next column's edge. */}
        {leadsOn(status) && <span aria-hidden className="-mr-4 ml-1 flex-1 border-t-2 border-dotted border-fill-strong" />}
      </header>
      <div className="scroll flex min-h-24 flex-1 flex-col gap-2 p-1">
        {jobs.length === 0 ? (
          <div className="flex h-24 shrink-0 items-center justify-center rounded-[10px] border border-dashed border-fill-strong text-caption text-ink-3">
            Drop a job here
          </div>
        ) : (
          jobs.map((job) => <PipelineCard key={job.id} job={job} onOpen={onOpen} />)
        )}
      </div>
    </section>
  );
}
