// The board's columns as the drop targets of a drag. They are measured once,
// when the drag starts: during a drag the columns move only when the board
// scrolls sideways, which one read of its scroll position makes up for. The
// column under the card is marked on its section (`data-target`), which its
// style highlights, so that finding and showing the target draws no
// component again.
//
// The drag facility is given no drop targets of its own: it would measure
// each column twice at every drag start, walk up from each one to the
// scrolling elements around it, and draw every column again whenever the
// target changes.
//
//   const targets = new ColumnTargets();
//   targets.start(boardElement, cardRect);    // the facility's drag start
//   <DndContext collisionDetection={targets.detect} …>
//   targets.show(targetOf(collisions));       // after each move
//   targets.finish();                         // the drag's end
import type { Collision, CollisionDetection } from "@dnd-kit/core";
import type { Status } from "../lib/types";
import { targetColumn, type Box } from "./board";
import { columnSections } from "./boardElements";

// The mark of the column that a drop would move the card to.
const TARGET = "data-target";

interface Column {
  status: Status;
  box: Box;
  section: HTMLElement;
}

// The status that the facility's answer for the card's place names, if any.
export const targetOf = (collisions: Collision[] | null): Status | null =>
  (collisions?.[0]?.id as Status | undefined) ?? null;

export class ColumnTargets {
  private board: HTMLElement | null = null;
  private columns: Column[] = [];
  private scrollLeft = 0;
  private shown: HTMLElement | null = null;

  // Notes where each column of `board` is now (its sections name their
  // statuses) and marks the one under the card at `card`.
  start(board: HTMLElement, card: Box) {
    this.board = board;
    this.scrollLeft = board.scrollLeft;
    this.columns = columnSections(board).map((section) => ({
      status: section.dataset.status as Status,
      box: section.getBoundingClientRect(),
      section,
    }));
    this.show(this.columnUnder(card));
  }

  // The column that the dragged card overlaps most, as the facility asks for
  // it.
  readonly detect: CollisionDetection = ({ collisionRect }) => {
    const status = this.columnUnder(collisionRect);
    return status ? [{ id: status }] : [];
  };

  // Marks the column of `status` as the target, and no other.
  show(status: Status | null) {
    const section = this.columns.find((column) => column.status === status)?.section ?? null;
    if (section === this.shown) return;
    this.shown?.removeAttribute(TARGET);
    section?.setAttribute(TARGET, "true");
    this.shown = section;
  }

  finish() {
    this.show(null);
  }

  private columnUnder(card: Box): Status | null {
    const shift = this.scrollLeft - (this.board?.scrollLeft ?? this.scrollLeft);
    return targetColumn(
      card,
      this.columns.map(({ status, box }) => ({
        status,
        box: { left: box.left + shift, top: box.top, width: box.width, height: box.height },
      })),
    );
  }
}
