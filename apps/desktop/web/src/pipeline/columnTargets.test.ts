import type { CollisionDescriptor } from "@dnd-kit/core";
import { describe, expect, it } from "vitest";
import type { Status } from "../lib/types";
import { ColumnTargets } from "./columnTargets";

// A board of three 248 px columns 12 px apart, as far as the targets read
// it, with the marks set on each column.
function fakeBoard() {
  const marks = new Map<Status, string>();
  const section = (status: Status, left: number) => ({
    dataset: { status },
    getBoundingClientRect: () => ({ left, top: 40, width: 248, height: 600 }),
    setAttribute: (name: string, value: string) => name === "data-target" && marks.set(status, value),
    removeAttribute: (name: string) => name === "data-target" && marks.delete(status),
  });
  const sections = [section("saved", 16), section("evaluated", 276), section("applied", 536)];
  const board = { scrollLeft: 0, children: sections } as unknown as HTMLElement;
  return { board, marks };
}

const card = (left: number) => ({ left, top: 100, width: 248, height: 80 });

// The target of a card at `left`, as the drag facility asks for it.
function targetAt(targets: ColumnTargets, left: number) {
  const args = { collisionRect: card(left) } as unknown as Parameters<ColumnTargets["detect"]>[0];
  const [hit] = targets.detect(args) as CollisionDescriptor[];
  return hit?.id ?? null;
}

describe("ColumnTargets", () => {
  it.each([
    ["a card over its first column", 20, 0, "saved"],
    ["a card mostly over the second column", 220, 0, "evaluated"],
    ["a card beyond the last column", 900, 0, null],
    ["a card whose column has scrolled in under it", 20, 260, "evaluated"],
    ["a card over a column scrolled away", 540, 260, null],
  ])("%s", (_, left, scrolled, status) => {
    const { board } = fakeBoard();
    const targets = new ColumnTargets();
    targets.start(board, card(20));
    board.scrollLeft = scrolled;
    expect(targetAt(targets, left)).toBe(status);
  });

  it("marks the column under the card from the start, then only the target, and none after the drag", () => {
    const { board, marks } = fakeBoard();
    const targets = new ColumnTargets();
    targets.start(board, card(20));
    expect([...marks]).toEqual([["saved", "true"]]);
    targets.show("applied");
    expect([...marks]).toEqual([["applied", "true"]]);
    targets.show(null);
    expect([...marks]).toEqual([]);
    targets.show("evaluated");
    targets.finish();
    expect([...marks]).toEqual([]);
  });

  it("finds no target before a drag has started", () => {
    expect(targetAt(new ColumnTargets(), 20)).toBeNull();
  });
});
