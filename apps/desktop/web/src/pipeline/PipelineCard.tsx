import { useDraggable } from "@dnd-kit/core";
import { FitBadge } from "../discover/FitBadge";
import type { JobSummary } from "../lib/types";

function CardFace({ job, className = "" }: { job: JobSummary; className?: string }) {
  return (
    <div className={`rounded-[10px] bg-surface p-3 ${className}`}>
      <div className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <p className="truncate text-caption font-medium text-ink-2">{job.company}</p>
          <p className="line-clamp-2 text-callout font-semibold">{job.title}</p>
        </div>
        <FitBadge score={job.score} band={job.band} />
      </div>
      <p className="mt-1.5 truncate text-caption text-ink-3">{job.location || "Location not listed"}</p>
    </div>
  );
}

const RESTING = "shadow-[0_0_0_0.5px_var(--color-hairline),0_1px_2px_rgb(0_0_0/0.05)]";
const LIFTED = "rotate-[1.5deg] shadow-[0_0_0_0.5px_var(--color-hairline),0_14px_30px_rgb(0_0_0/0.2)]";

// A card in its column drags by pointer only and opens its job on a double
// click or Enter; the floating copy under the pointer does neither.
function DraggableCard({ job, onOpen }: { job: JobSummary; onOpen: (id: number) => void }) {
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: job.id, data: job });
  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      data-job-id={job.id}
      onDoubleClick={() => onOpen(job.id)}
      onKeyDown={(event) => {
        if (event.key === "Enter") onOpen(job.id);
      }}
      className={`touch-none rounded-[10px] focus-visible:rounded-[10px] ${isDragging ? "opacity-30" : ""}`}
    >
      <CardFace job={job} className={RESTING} />
    </div>
  );
}

export function PipelineCard({
  job,
  onOpen,
  overlay = false,
}: {
  job: JobSummary;
  onOpen?: (id: number) => void;
  overlay?: boolean;
}) {
  if (overlay || !onOpen) return <CardFace job={job} className={LIFTED} />;
  return <DraggableCard job={job} onOpen={onOpen} />;
}
