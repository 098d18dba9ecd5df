import {
  DndContext,
  DragOverlay,
  PointerSensor,
  defaultDropAnimation,
  useDndContext,
  useDraggable,
  useSensor,
  useSensors,
  type DragEndEvent,
} from "@dnd-kit/core";
import { useQueryClient } from "@tanstack/react-query";
import { memo, useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { createPortal } from "react-dom";
import { toast } from "sonner";
import { toastFailure } from "../lib/attempt";
import type { JobSummary, Status } from "../lib/types";
import { CLOSED_STATUSES } from "../lib/vocabulary";
import { BOARD_STATUSES, PIPELINE_STATUSES } from "./board";
import { moveOnBoard } from "./boardMoves";
import { CardDrag, CardDragContext, type DragSource } from "./cardDrag";
import { ColumnTargets, targetOf } from "./columnTargets";
import { useEdgeScroll } from "./edgeScroll";
import { ColumnCards } from "./ColumnCards";
import { DRAG_HELP_ID, LiftedCard } from "./PipelineCard";
import { PipelineColumn } from "./PipelineColumn";

// A press becomes a drag only past 4 px, so clicks and double clicks stay.
const DRAG_THRESHOLD = { activationConstraint: { distance: 4 } };

const SETTLE = { ...defaultDropAnimation, duration: 180, easing: "cubic-bezier(0.32, 0.72, 0, 1)" };

// The one draggable of the drag facility, which every card's press borrows.
const CARD_SOURCE = "pipeline-card";

// Lends the facility's draggable to the cards, and scrolls the board and
// the column under a dragged card near their edges.
function DragSourceBinding({ drag, board }: { drag: CardDrag; board: RefObject<HTMLDivElement | null> }) {
  const { setNodeRef, listeners } = useDraggable({ id: CARD_SOURCE });
  useLayoutEffect(() => {
    drag.bind({ setNodeRef, onPointerDown: listeners?.onPointerDown as DragSource["onPointerDown"] });
    return () => drag.bind(null);
  }, [drag, setNodeRef, listeners]);
  useEdgeScroll(board);
  return null;
}

// The copy under the pointer, which passes presses through to the card
// beneath it while it settles, so that the next drag can start at once. It
// is drawn with the facility's state, which a drag start changes after the
// board has noted the dragged job.
function DraggedCopy({ drag }: { drag: CardDrag }) {
  const { active } = useDndContext();
  const job = active ? drag.draggedJob() : null;
  return (
    <DragOverlay dropAnimation={SETTLE} className="pointer-events-none">
      {job && <LiftedCard job={job} />}
    </DragOverlay>
  );
}

// The columns, and cards dragged between them. What a drag changes is held
// outside this component: drawing it again is for a changed board list.
//
// The cards are drawn into their columns from outside the drag facility's
// context: each change of that context (every step of a drag) searches the
// components under it for its readers, and 2,000 cards would make that
// search the larger part of every frame.
export const PipelineBoard = memo(function PipelineBoard({
  columns,
  onOpenJob,
}: {
  columns: ReadonlyMap<Status, readonly JobSummary[]>;
  onOpenJob: (id: number) => void;
}) {
  const client = useQueryClient();
  const [drag] = useState(() => new CardDrag());
  const [targets] = useState(() => new ColumnTargets());
  const board = useRef<HTMLDivElement>(null);
  const sensors = useSensors(useSensor(PointerSensor, DRAG_THRESHOLD));
  const [bodies, setBodies] = useState<ReadonlyMap<Status, HTMLElement>>(new Map());
  const onBody = useCallback((status: Status, body: HTMLElement | null) => {
    setBodies((shown) => {
      if ((shown.get(status) ?? null) === body) return shown;
      const next = new Map(shown);
      if (body) next.set(status, body);
      else next.delete(status);
      return next;
    });
  }, []);

  const onDragStart = () => {
    const card = drag.start();
    if (board.current && card) targets.start(board.current, card.getBoundingClientRect());
  };
  const onDragEnd = ({ collisions }: DragEndEvent) => {
    targets.finish();
    const job = drag.finish();
    const status = targetOf(collisions);
    if (!job || !status || status === job.status) return;
    moveOnBoard(client, { id: job.id, status }).then(() => {
      if (status === "applied") toast.success(`Moved to Applied: ${job.company}`);
    }, toastFailure);
  };

  const column = (status: Status) => (
    <PipelineColumn key={status} status={status} count={columns.get(status)?.length ?? 0} onBody={onBody} />
  );
  const cardsOf = (status: Status) => {
    const body = bodies.get(status);
    return body && createPortal(<ColumnCards jobs={columns.get(status) ?? []} onOpen={onOpenJob} />, body, status);
  };

  return (
    <CardDragContext.Provider value={drag}>
      <DndContext
        id={DRAG_HELP_ID}
        sensors={sensors}
        collisionDetection={targets.detect}
        // The facility's own scrolling reaches only the containers around
        // the card's first place, and reads the layout on every step; the
        // board and every column scroll by `useEdgeScroll` instead.
        autoScroll={false}
        onDragStart={onDragStart}
        onDragMove={({ collisions }) => targets.show(targetOf(collisions))}
        onDragEnd={onDragEnd}
        onDragCancel={() => {
          targets.finish();
          drag.finish();
        }}
      >
        <DragSourceBinding drag={drag} board={board} />
        <div ref={board} className="flex min-h-0 flex-1 gap-3 overflow-x-auto p-4" data-testid="pipeline-board">
          {PIPELINE_STATUSES.map(column)}
          <div className="w-px shrink-0 bg-hairline" />
          {CLOSED_STATUSES.map(column)}
        </div>
        <DraggedCopy drag={drag} />
      </DndContext>
      {BOARD_STATUSES.map(cardsOf)}
    </CardDragContext.Provider>
  );
});
