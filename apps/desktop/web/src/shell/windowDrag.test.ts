import { describe, expect, it } from "vitest";
import { DRAG_THRESHOLD, windowDrag, type PointerSample } from "./windowDrag";

const region = { hasAttribute: (name: string) => name === "data-drag-region" } as unknown as EventTarget;
const control = { hasAttribute: () => false } as unknown as EventTarget;

type Step = { press: Partial<PointerSample> } | { move: [x: number, y: number]; held?: boolean } | { release: true };

const press = (detail: number, target = region): Step => ({ press: { detail, target } });
const moveTo = (x: number, y: number, held = true): Step => ({ move: [x, y], held });
const release: Step = { release: true };

// Replays pointer steps from a press at (0, 0) and lists what the window was asked to do.
function replay(steps: Step[]): string[] {
  const asked: string[] = [];
  const drag = windowDrag({
    startDragging: () => asked.push("move"),
    toggleMaximize: () => asked.push("toggle maximize"),
  });
  const sample = (fields: Partial<PointerSample>): PointerSample => ({
    button: 0,
    buttons: 1,
    detail: 1,
    clientX: 0,
    clientY: 0,
    target: region,
    ...fields,
  });
  for (const step of steps) {
    if ("press" in step) drag.press(sample(step.press));
    else if ("move" in step) {
      const [clientX, clientY] = step.move;
      drag.move(sample({ clientX, clientY, buttons: step.held === false ? 0 : 1 }));
    } else drag.release();
  }
  return asked;
}

const past = DRAG_THRESHOLD + 1;

describe("window drag regions", () => {
  it.each<[string, Step[], string[]]>([
    ["a press alone does not move the window", [press(1), release], []],
    ["a move within the threshold does not either", [press(1), moveTo(DRAG_THRESHOLD, -DRAG_THRESHOLD), release], []],
    ["a move past it starts the move once", [press(1), moveTo(1, 1), moveTo(0, -past), moveTo(40, 40)], ["move"]],
    ["a double press maximises or restores", [press(1), release, press(2), release], ["toggle maximize"]],
    [
      "the second press of a double press never moves",
      [press(1), release, press(2), moveTo(past, 0)],
      ["toggle maximize"],
    ],
    ["a move after the release does nothing", [press(1), release, moveTo(past, past)], []],
    ["nor one without the button held", [press(1), moveTo(past, past, false), moveTo(past * 2, 0)], []],
    ["a press on a control in a header never drags", [press(1, control), moveTo(past, past)], []],
  ])("%s", (_, steps, asked) => {
    expect(replay(steps)).toEqual(asked);
  });
});
