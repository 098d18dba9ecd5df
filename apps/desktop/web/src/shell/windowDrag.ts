// The window's drag regions: a press on a marked element itself (not on what
// it contains) moves the window, and a double press maximises or restores it.
// The move starts only once the pointer has travelled past a few pixels with
// the button still held, as a title bar's does: the window manager takes the
// pointer for the move, so a move begun at the first press would swallow the
// second press of a double press, which then never reaches the page.
//
//   const drag = windowDrag({ startDragging, toggleMaximize });
//   window.addEventListener("mousedown", drag.press);
//   window.addEventListener("mousemove", drag.move);
//   window.addEventListener("mouseup", drag.release);

// How far, in CSS pixels along either axis, the pointer travels before a
// press becomes a move (the toolkit's own title bar threshold is alike).
export const DRAG_THRESHOLD = 4;

export interface WindowOperations {
  startDragging(): void;
  toggleMaximize(): void;
}

// The parts of a mouse event the drag regions read.
export type PointerSample = Pick<MouseEvent, "button" | "buttons" | "detail" | "clientX" | "clientY" | "target">;

const PRIMARY_BUTTON = 0;
const PRIMARY_BUTTON_HELD = 1;

function isDragRegion(target: EventTarget | null): boolean {
  return (target as Element | null)?.hasAttribute?.("data-drag-region") === true;
}

export function windowDrag(operations: WindowOperations) {
  let pressedAt: { x: number; y: number } | null = null;
  return {
    press: (event: PointerSample) => {
      pressedAt = null;
      if (event.button !== PRIMARY_BUTTON || !isDragRegion(event.target)) return;
      if (event.detail === 2) operations.toggleMaximize();
      else if (event.detail === 1) pressedAt = { x: event.clientX, y: event.clientY };
    },
    move: (event: PointerSample) => {
      if (!pressedAt) return;
      if ((event.buttons & PRIMARY_BUTTON_HELD) === 0) {
        pressedAt = null;
        return;
      }
      const travelled = Math.max(Math.abs(event.clientX - pressedAt.x), Math.abs(event.clientY - pressedAt.y));
      if (travelled <= DRAG_THRESHOLD) return;
      pressedAt = null;
      operations.startDragging();
    },
    release: () => {
      pressedAt = null;
    },
  };
}
