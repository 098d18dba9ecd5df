// What the Companies view says about a followed board, from the outcome of
// the last scan that read it, and which suggestions are followed already.
import { relativeAge } from "../lib/format";
import type { BoardRow, SeedBoard } from "../lib/types";

export type BoardTone = "error" | "warn" | "idle" | "ok";

export interface BoardStatus {
  tone: BoardTone;
  text: string;
}

export function boardStatus(board: BoardRow, now: number = Date.now()): BoardStatus {
  if (board.last_error) {
    return board.last_error.includes("404")
      ? { tone: "error", text: "Board not found. The company may have moved to another hiring system." }
      : { tone: "error", text: `Couldn't reach it: ${board.last_error}` };
  }
  if (board.last_run_at === null) return { tone: "idle", text: "Not checked yet" };
  const count = board.last_count ?? 0;
  if (count === 0) {
    return { tone: "warn", text: "No open roles. If this lasts, the company may have moved its job board." };
  }
  const roles = count === 1 ? "role" : "roles";
  return { tone: "ok", text: `${count} open ${roles}, checked ${relativeAge(board.last_run_at, now).toLowerCase()}` };
}

// A board is known on the page by its provider and slug.
export const boardKey = (board: { provider: string; slug: string }) => `${board.provider}:${board.slug}`;

// Paused boards count as followed: their suggestion stays checked.
export const followedKeys = (boards: readonly BoardRow[]): Set<string> => new Set(boards.map(boardKey));

export const enabledCount = (boards: readonly BoardRow[]): number => boards.filter((board) => board.enabled).length;

// The filter is matched as typed, without trimming, ignoring letter case.
export function matchingSuggestions(seeds: readonly SeedBoard[], filter: string): SeedBoard[] {
  const wanted = filter.toLowerCase();
  return seeds.filter((seed) => seed.company.toLowerCase().includes(wanted));
}
