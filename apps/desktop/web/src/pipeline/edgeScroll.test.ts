import { describe, expect, it } from "vitest";
import { EDGE_BAND, FASTEST_STEP, edgeScrollStep } from "./edgeScroll";

describe("edgeScrollStep", () => {
  const body = { start: 100, end: 700 };
  it.each([
    ["in the middle", 400, 0],
    ["just inside the top band", 100 + EDGE_BAND - 1, -1],
    ["at the top edge", 100, -FASTEST_STEP],
    ["before the start", 20, -FASTEST_STEP],
    ["half-way into the bottom band", 700 - EDGE_BAND / 2, FASTEST_STEP / 2],
    ["at the bottom edge", 700, FASTEST_STEP],
    ["beyond the end", 760, FASTEST_STEP],
    ["on the band's inner line", 700 - EDGE_BAND, 0],
  ])("%s", (_, y, step) => {
    expect(edgeScrollStep(y, body)).toBe(step);
  });

  it("leaves a span too short for two bands alone", () => {
    expect(edgeScrollStep(105, { start: 100, end: 100 + 2 * EDGE_BAND - 1 })).toBe(0);
  });
});
