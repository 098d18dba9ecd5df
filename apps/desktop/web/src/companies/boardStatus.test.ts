import { describe, expect, it } from "vitest";
import type { BoardRow } from "../lib/types";
import { boardStatus, enabledCount, followedKeys, matchingSuggestions } from "./boardStatus";

const NOW = Date.parse("2026-06-15T12:00:00Z");
const DAY = 24 * 3_600_000;
const board = (fields: Partial<BoardRow>): BoardRow => ({
  id: 1,
  provider: "greenhouse",
  slug: "acme",
  company: "Acme",
  enabled: true,
  last_run_at: null,
  last_error: null,
  last_count: null,
  ...fields,
});
const ran = (days: number) => new Date(NOW - days * DAY).toISOString();

describe("boardStatus", () => {
  it.each([
    [{}, "idle", "Not checked yet"],
    [
      { last_run_at: ran(0), last_count: 0 },
      "warn",
      "No open roles. If this lasts, the company may have moved its job board.",
    ],
    [{ last_run_at: ran(0), last_count: 1 }, "ok", "1 open role, checked today"],
    [{ last_run_at: ran(1), last_count: 12 }, "ok", "12 open roles, checked yesterday"],
    [{ last_run_at: ran(15), last_count: 3 }, "ok", "3 open roles, checked 2 wk ago"],
    [
      { last_run_at: ran(0), last_count: 5, last_error: "HTTP status client error (404 Not Found)" },
      "error",
      "Board not found. The company may have moved to another hiring system.",
    ],
    [{ last_run_at: ran(0), last_error: "operation timed out" }, "error", "Couldn't reach it: operation timed out"],
    [{ last_run_at: ran(0), last_count: 4, last_error: "" }, "ok", "4 open roles, checked today"],
  ])("of %j is %s: %s", (fields, tone, text) => {
    expect(boardStatus(board(fields), NOW)).toEqual({ tone, text });
  });
});

describe("followed boards", () => {
  const boards = [board({ id: 1 }), board({ id: 2, provider: "lever", slug: "globex", enabled: false })];

  it("counts paused boards as followed but not as enabled", () => {
    expect(followedKeys(boards)).toEqual(new Set(["greenhouse:acme", "lever:globex"]));
    expect(enabledCount(boards)).toBe(1);
  });

  it("matches suggestions by company, ignoring case but not the spaces typed", () => {
    const seeds = [
      { provider: "greenhouse", slug: "airbnb", company: "Airbnb" },
      { provider: "ashby", slug: "air", company: "Airwallex" },
      { provider: "lever", slug: "canva", company: "Canva" },
    ];
    expect(matchingSuggestions(seeds, "AIR").map((seed) => seed.company)).toEqual(["Airbnb", "Airwallex"]);
    expect(matchingSuggestions(seeds, "")).toHaveLength(3);
    expect(matchingSuggestions(seeds, " canva")).toEqual([]);
  });
});
