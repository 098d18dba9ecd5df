import { describe, expect, it } from "vitest";
import { discoverKeyAction, listFilter, movedSelection, selectionAfterTriage } from "./discoverLogic";
import { currentStepIndex } from "./stepper";

describe("listFilter", () => {
  it("sends the mode's statuses, the text as typed and the switch", () => {
    expect(listFilter("inbox", "", false)).toEqual({ statuses: ["new"], query: null, remote_only: false, limit: 400 });
    expect(listFilter("shortlist", "  rust ", true)).toEqual({
      statuses: ["saved", "evaluated"],
      query: "  rust ",
      remote_only: true,
      limit: 400,
    });
    expect(listFilter("all", "x", false).statuses).toBeNull();
  });
});

describe("movedSelection", () => {
  const ids = [10, 20, 30];
  it.each([
    [10, 1, 20],
    [30, 1, 30],
    [10, -1, 10],
    [30, -1, 20],
    [99, 1, 20],
    [null, 1, 20],
    [99, -1, 10],
  ] as const)("from %j by %j selects %j", (from, step, to) => {
    expect(movedSelection(ids, from, step)).toBe(to);
  });

  it("does nothing on an empty list", () => {
    expect(movedSelection([], 5, 1)).toBeNull();
  });
});

describe("selectionAfterTriage", () => {
  it.each([
    [[1, 2, 3], 2, 3],
    [[1, 2, 3], 3, 2],
    [[1], 1, null],
    [[1, 2], 9, 1],
    [[], 9, null],
  ] as const)("in %j after %j selects %j", (ids, selected, next) => {
    expect(selectionAfterTriage(ids, selected)).toBe(next);
  });
});

describe("discoverKeyAction", () => {
  const press = (key: string, extra = {}) =>
    discoverKeyAction({ key, metaKey: false, ctrlKey: false, altKey: false, typing: false, ...extra });

  it("moves with j, k and the arrows, and triages with s and x", () => {
    expect(press("j")).toEqual({ kind: "move", step: 1 });
    expect(press("ArrowUp")).toEqual({ kind: "move", step: -1 });
    expect(press("s")).toEqual({ kind: "triage", status: "saved" });
    expect(press("x")).toEqual({ kind: "triage", status: "skip" });
  });

  it("ignores shifted letters, modifiers and typing", () => {
    expect(press("J")).toBeNull();
    expect(press("S")).toBeNull();
    expect(press("ArrowDown", { shiftKey: true })).toEqual({ kind: "move", step: 1 });
    expect(press("j", { ctrlKey: true })).toBeNull();
    expect(press("s", { metaKey: true })).toBeNull();
    expect(press("x", { altKey: true })).toBeNull();
    expect(press("j", { typing: true })).toBeNull();
  });
});

describe("currentStepIndex", () => {
  it.each([
    ["new", -1],
    ["saved", 0],
    ["assessment", 3],
    ["responded", 3],
    ["hired", 6],
    ["rejected", -1],
    ["skip", -1],
  ] as const)("%s stands at %j", (status, index) => expect(currentStepIndex(status)).toBe(index));
});
