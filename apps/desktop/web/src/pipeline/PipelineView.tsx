import {
  DndContext,
  DragOverlay,
  PointerSensor,
  defaultDropAnimation,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { toastFailure } from "../lib/attempt";
import { STATUS_MOVE, isChangePending, useStatusMove, type StatusMove } from "../lib/jobChanges";
import { queryKeys, refreshAfterJobChange } from "../lib/queryKeys";
import type { JobSummary, Status } from "../lib/types";
import { CLOSED_STATUSES } from "../lib/vocabulary";
import { ViewHeader } from "../shell/ViewHeader";
import { BOARD_FILTER, PIPELINE_STATUSES, boardSubtitle, jobsByColumn, targetColumn, withStatus } from "./board";
import { PipelineCard } from "./PipelineCard";
import { PipelineColumn } from "./PipelineColumn";

// A press becomes a drag only past 4 px, so clicks and double clicks stay.
const DRAG_THRESHOLD = { activationConstraint: { distance: 4 } };

const SETTLE = { ...defaultDropAnimation, duration: 180, easing: "cubic-bezier(0.32, 0.72, 0, 1)" };

const overlapTarget: CollisionDetection = ({ collisionRect, droppableRects, droppableContainers }) => {
  const columns = droppableContainers.flatMap((column) => {
    const box = droppableRects.get(column.id);
    return box ? [{ status: column.id as Status, box }] : [];
  });
  const status = targetColumn(collisionRect, columns);
  return status ? [{ id: status }] : [];
};

type BoardMove = StatusMove & { company: string };

export function PipelineView({ onOpenJob }: { onOpenJob: (id: number) => void }) {
  const client = useQueryClient();
  const { data: answered = [] } = useQuery({ queryKey: queryKeys.pipelineJobs, queryFn: () => api.listJobs(BOARD_FILTER) });
  // The board reads the cached list itself, ahead of the hook's copy, which
  // follows a moment later: a drop changes the list in place, and the card
  // must already stand in its new column when the floating copy settles
  // onto it.
  const jobs = client.getQueryData<JobSummary[]>(queryKeys.pipelineJobs) ?? answered;
  const [dragged, setDragged] = useState<JobSummary | null>(null);
  const sensors = useSensors(useSensor(PointerSensor, DRAG_THRESHOLD));

  const move = useStatusMove<BoardMove>({
    onSuccess: (_, { status, company }) => {
      if (status === "applied") toast.success(`Moved to Applied: ${company}`);
    },
    onError: toastFailure,
    // Success or not, the reload puts every card where the back end has it.
    onSettled: () => refreshAfterJobChange(client),
  });

  const onDragEnd = ({ over }: DragEndEvent) => {
    const job = dragged;
    setDragged(null);
    const status = over?.id as Status | undefined;
    if (!job || !status || status === job.status || isChangePending(client, STATUS_MOVE, job.id)) return;
    void client.cancelQueries({ queryKey: queryKeys.pipelineJobs });
    client.setQueryData<JobSummary[]>(queryKeys.pipelineJobs, (list) => list && withStatus(list, job.id, status));
    void move({ id: job.id, status, company: job.company });
  };

  const columns = jobsByColumn(jobs);
  const column = (status: Status) => (
    <PipelineColumn key={status} status={status} jobs={columns.get(status) ?? []} onOpen={onOpenJob} />
  );

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title="Pipeline" status={boardSubtitle(jobs)} />
      <DndContext
        sensors={sensors}
        collisionDetection={overlapTarget}
        onDragStart={({ active }: DragStartEvent) => setDragged(active.data.current as JobSummary)}
        onDragEnd={onDragEnd}
        onDragCancel={() => setDragged(null)}
      >
        <div className="flex min-h-0 flex-1 gap-3 overflow-x-auto p-4" data-testid="pipeline-board">
          {PIPELINE_STATUSES.map(column)}
          <div className="w-px shrink-0 bg-hairline" />
          {CLOSED_STATUSES.map(column)}
        </div>
        <DragOverlay dropAnimation={SETTLE}>{dragged && <PipelineCard job={dragged} overlay />}</DragOverlay>
      </DndContext>
      <footer className="shrink-0 border-t-[0.5px] border-hairline px-4 py-2.5 text-caption text-ink-3">
        Drag cards between stages. Double-click a card to open it.
      </footer>
    </div>
  );
}
