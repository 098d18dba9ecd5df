import { memo, useContext } from "react";
import { FitBadge } from "../discover/FitBadge";
import type { JobSummary } from "../lib/types";
import { CardDragContext } from "./cardDrag";

// The element whose text explains dragging to assistive technology; the
// board's drag facility draws it under this id.
export const DRAG_HELP_ID = "pipeline-drag-help";

const FACE = "rounded-[10px] bg-surface p-3";
const RESTING = "shadow-[0_0_0_0.5px_var(--color-hairline),0_1px_2px_rgb(0_0_0/0.05)]";
const LIFTED = "rotate-[1.5deg] shadow-[0_0_0_0.5px_var(--color-hairline),0_14px_30px_rgb(0_0_0/0.2)]";

function CardContent({ job }: { job: JobSummary }) {
  return (
    <>
      <div className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <p className="truncate text-caption font-medium text-ink-2">{job.company}</p>
          <p className="line-clamp-2 text-callout font-semibold">{job.title}</p>
        </div>
        <FitBadge score={job.score} band={job.band} />
      </div>
      <p className="mt-1.5 truncate text-caption text-ink-3">{job.location || "Location not listed"}</p>
    </>
  );
}

// The copy of a card that follows the pointer while it is dragged.
export function LiftedCard({ job }: { job: JobSummary }) {
  return (
    <div className={`${FACE} ${LIFTED}`}>
      <CardContent job={job} />
    </div>
  );
}

// A card in its column: a press on it may become a drag (by pointer only),
// and a double click or Enter opens its job. It is drawn again only when its
// job changes; while it is dragged it fades by the drag's mark.
export const PipelineCard = memo(function PipelineCard({
  job,
  onOpen,
}: {
  job: JobSummary;
  onOpen: (id: number) => void;
}) {
  const drag = useContext(CardDragContext);
  return (
    <div
      ref={(element) => drag.drawn(job.id, element)}
      role="button"
      tabIndex={0}
      aria-roledescription="draggable"
      aria-describedby={DRAG_HELP_ID}
      data-job-id={job.id}
      onPointerDown={(event) => drag.press(job, event.currentTarget, event)}
      onDoubleClick={() => onOpen(job.id)}
      onKeyDown={(event) => {
        if (event.key === "Enter") onOpen(job.id);
      }}
      className={`${FACE} ${RESTING} shrink-0 touch-none focus-visible:rounded-[10px] data-dragging:opacity-30`}
    >
      <CardContent job={job} />
    </div>
  );
});
