// Which card the board drags. The board has one drag source for all its
// cards: a press on a card points the source at that card and hands it the
// press, so that no card follows the drag facility's state. The dragged
// card fades by a mark on its element, so a drag draws no card again,
// however many cards the board holds.
//
//   const drag = new CardDrag();
//   drag.bind(source);                    // the facility's draggable
//   drag.press(job, element, event);      // a card's pointerdown
//   drag.start();  /* … */  drag.finish(); // the facility's start and end
import { createContext, type PointerEvent } from "react";
import type { JobSummary } from "../lib/types";

// What the drag facility's one draggable offers the board.
export interface DragSource {
  setNodeRef: (element: HTMLElement | null) => void;
  onPointerDown?: (event: PointerEvent) => void;
}

// The mark of the card being dragged, which its style fades.
const DRAGGING = "data-dragging";

export class CardDrag {
  private source: DragSource | null = null;
  private pressed: { job: JobSummary; element: HTMLElement } | null = null;
  private dragged: { job: JobSummary; element: HTMLElement } | null = null;

  bind(source: DragSource | null) {
    this.source = source;
  }

  // A press on the card of `job`: the press may become its drag.
  press(job: JobSummary, element: HTMLElement, event: PointerEvent) {
    this.pressed = { job, element };
    this.source?.setNodeRef(element);
    this.source?.onPointerDown?.(event);
  }

  // A card drawn anew, such as the dropped card in its new column: when it
  // is the one pressed last, the copy under the pointer settles onto it.
  drawn(id: number, element: HTMLElement | null) {
    if (element && this.pressed?.job.id === id) this.source?.setNodeRef(element);
  }

  // Starts the drag of the card pressed last and answers its element.
  start(): HTMLElement | null {
    this.dragged = this.pressed;
    this.dragged?.element.setAttribute(DRAGGING, "");
    return this.dragged?.element ?? null;
  }

  // Ends the drag and answers the job that was dragged.
  finish(): JobSummary | null {
    const dragged = this.dragged;
    this.dragged = null;
    dragged?.element.removeAttribute(DRAGGING);
    return dragged?.job ?? null;
  }

  // The job being dragged; read while the drag facility draws its state.
  draggedJob(): JobSummary | null {
    return this.dragged?.job ?? null;
  }
}

export const CardDragContext = createContext<CardDrag>(new CardDrag());
