// Which card the board drags. The board has one drag source for all its
// cards: a press on a card points the source at that card and hands it the
// press, so that no card follows the drag facility's state. While a drag
// goes on only the dragged card (which fades) and the copy under the pointer
// are drawn again, however many cards the board holds.
//
//   const drag = new CardDrag();
//   drag.bind(source);                    // the facility's draggable
//   drag.press(job, element, event);      // a card's pointerdown
//   drag.start();  /* … */  drag.finish(); // the facility's start and end
import { createContext, useContext, useSyncExternalStore, type PointerEvent } from "react";
import type { JobSummary } from "../lib/types";

// What the drag facility's one draggable offers the board.
export interface DragSource {
  setNodeRef: (element: HTMLElement | null) => void;
  onPointerDown?: (event: PointerEvent) => void;
}

export class CardDrag {
  private source: DragSource | null = null;
  private pressed: JobSummary | null = null;
  private dragged: JobSummary | null = null;
  private readonly listeners = new Set<() => void>();

  bind(source: DragSource | null) {
    this.source = source;
  }

  // A press on the card of `job`: the press may become its drag.
  press(job: JobSummary, element: HTMLElement, event: PointerEvent) {
    this.pressed = job;
    this.source?.setNodeRef(element);
    this.source?.onPointerDown?.(event);
  }

  // A card drawn anew, such as the dropped card in its new column: when it
  // is the one pressed last, the copy under the pointer settles onto it.
  drawn(id: number, element: HTMLElement | null) {
    if (element && this.pressed?.id === id) this.source?.setNodeRef(element);
  }

  start() {
    this.dragged = this.pressed;
    this.notify();
  }

  // Ends the drag and answers the job that was dragged.
  finish(): JobSummary | null {
    const job = this.dragged;
    this.dragged = null;
    this.notify();
    return job;
  }

  readonly subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  readonly draggedJob = () => this.dragged;

  private notify() {
    this.listeners.forEach((listener) => listener());
  }
}

export const CardDragContext = createContext<CardDrag>(new CardDrag());

// Whether the card of job `id` is the one being dragged; a card is drawn
// again only when that answer changes.
export function useIsDragged(id: number): boolean {
  const drag = useContext(CardDragContext);
  return useSyncExternalStore(drag.subscribe, () => drag.draggedJob()?.id === id);
}

export function useDraggedJob(): JobSummary | null {
  const drag = useContext(CardDragContext);
  return useSyncExternalStore(drag.subscribe, drag.draggedJob);
}
