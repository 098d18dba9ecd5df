// Scrolling the board and its columns while a card is dragged near their
// edges: the board sideways near its left or right edge, and the column
// under the pointer near its top or bottom edge, whichever column that is.
// Every frame each moves by a step that grows as the pointer nears the
// edge, until the pointer leaves the band along the edge or the drag ends.
// Only a pointer that last moved towards an edge scrolls there, so that a
// card picked up near the top of a column does not set it scrolling.
import { useDndMonitor } from "@dnd-kit/core";
import { useRef, type RefObject } from "react";
import { columnBodies } from "./boardElements";

// The band along each edge in which the pointer scrolls, and the fastest
// step.
export const EDGE_BAND = 56;
export const FASTEST_STEP = 16;

// An extent along one axis, such as a column's top and bottom.
export interface Span {
  start: number;
  end: number;
}

// Pixels to scroll in one frame with the pointer at `at` over `span`:
// negative towards the start, 0 outside both bands. A pointer beyond an edge
// scrolls at the fastest step; a span too short for two bands never
// scrolls.
export function edgeScrollStep(at: number, span: Span): number {
  const depth = (into: number) => Math.ceil((FASTEST_STEP * Math.min(into, EDGE_BAND)) / EDGE_BAND);
  if (span.end - span.start < 2 * EDGE_BAND) return 0;
  if (at < span.start + EDGE_BAND) return -depth(span.start + EDGE_BAND - at);
  if (at > span.end - EDGE_BAND) return depth(at - (span.end - EDGE_BAND));
  return 0;
}

const across = (box: DOMRect): Span => ({ start: box.left, end: box.right });
const down = (box: DOMRect): Span => ({ start: box.top, end: box.bottom });

// The scrolling body of the column whose width holds `x`.
function columnBodyAt(bodies: readonly HTMLElement[], x: number): HTMLElement | undefined {
  return bodies.find((body) => {
    const box = body.getBoundingClientRect();
    return x >= box.left && x <= box.right;
  });
}

// Watches the pointer from the start of each drag to its end and scrolls the
// board and the column under it near their edges. Call inside the drag
// facility's context.
export function useEdgeScroll(board: RefObject<HTMLElement | null>) {
  const stop = useRef<() => void>(() => {});

  const start = () => {
    const boardElement = board.current;
    if (!boardElement) return;
    // The columns stay put during a drag; looking them up once spares a
    // search through every card on each frame.
    const bodies = columnBodies(boardElement);
    let pointer: { x: number; y: number } | null = null;
    // The sign of the pointer's last move along each axis.
    const heading = { x: 0, y: 0 };
    let frame = 0;
    const towards = (step: number, axis: "x" | "y") => (Math.sign(step) === heading[axis] ? step : 0);
    const step = () => {
      frame = 0;
      if (!pointer) return;
      const sideways = towards(edgeScrollStep(pointer.x, across(boardElement.getBoundingClientRect())), "x");
      const body = columnBodyAt(bodies, pointer.x);
      const upOrDown = body ? towards(edgeScrollStep(pointer.y, down(body.getBoundingClientRect())), "y") : 0;
      if (sideways === 0 && upOrDown === 0) return;
      if (sideways !== 0) boardElement.scrollBy(sideways, 0);
      if (upOrDown !== 0) body?.scrollBy(0, upOrDown);
      frame = requestAnimationFrame(step);
    };
    const onMove = (event: PointerEvent) => {
      if (pointer) {
        heading.x = Math.sign(event.clientX - pointer.x) || heading.x;
        heading.y = Math.sign(event.clientY - pointer.y) || heading.y;
      }
      pointer = { x: event.clientX, y: event.clientY };
      if (frame === 0) frame = requestAnimationFrame(step);
    };
    window.addEventListener("pointermove", onMove);
    stop.current = () => {
      window.removeEventListener("pointermove", onMove);
      cancelAnimationFrame(frame);
    };
  };

  useDndMonitor({
    onDragStart: start,
    onDragEnd: () => stop.current(),
    onDragCancel: () => stop.current(),
  });
}
