import { describe, expect, it } from "vitest";
import { shortcutFor } from "./shortcuts";
import { sidebarCounts } from "./sidebarCounts";

const ctrl = (key: string) => ({ key, ctrlKey: true, metaKey: false });
const meta = (key: string) => ({ key, ctrlKey: false, metaKey: true });

describe("shortcutFor", () => {
  it.each([
    [ctrl("k"), { kind: "toggle-menu" }],
    [meta("K"), { kind: "toggle-menu" }],
    [ctrl("N"), { kind: "open-sheet" }],
    [ctrl(","), { kind: "navigate", view: "settings" }],
    [ctrl("1"), { kind: "navigate", view: "discover" }],
    [ctrl("3"), { kind: "navigate", view: "resume" }],
    [meta("6"), { kind: "navigate", view: "settings" }],
    [ctrl("7"), null],
    [ctrl("!"), null],
    [ctrl("x"), null],
    [{ key: "k", ctrlKey: false, metaKey: false }, null],
    [{ key: "1", ctrlKey: false, metaKey: false }, null],
  ])("%j gives %j", (press, action) => {
    expect(shortcutFor(press)).toEqual(action);
  });
});

describe("sidebarCounts", () => {
  it("adds up new jobs for Discover and open ones for Pipeline", () => {
    expect(
      sidebarCounts([
        { status: "new", count: 3 },
        { status: "new", count: 2 },
        { status: "assessment", count: 1 },
        { status: "hired", count: 1 },
        { status: "skip", count: 9 },
        { status: "rejected", count: 4 },
        { status: "discarded", count: 1 },
      ]),
    ).toEqual({ discover: 5, pipeline: 2 });
  });

  it("is zero before the first answer", () => {
    expect(sidebarCounts(undefined)).toEqual({ discover: 0, pipeline: 0 });
  });
});
