// The Discover view's decisions that do not depend on drawing: the list
// modes and their filter, moving the selection, where the selection goes
// after a triage, and which key presses the view acts on.
import type { JobFilter, Status } from "../lib/types";

export type DiscoverMode = "inbox" | "shortlist" | "all";

export const DISCOVER_MODES: ReadonlyArray<{ value: DiscoverMode; label: string; statuses: Status[] | null }> = [
  { value: "inbox", label: "New", statuses: ["new"] },
  { value: "shortlist", label: "Shortlist", statuses: ["saved", "evaluated"] },
  { value: "all", label: "All", statuses: null },
];

export const LIST_LIMIT = 400;

// The query text goes as typed: the back end trims it.
export function listFilter(mode: DiscoverMode, text: string, remoteOnly: boolean): JobFilter {
  const entry = DISCOVER_MODES.find((m) => m.value === mode) ?? DISCOVER_MODES[0];
  return { statuses: entry.statuses, query: text === "" ? null : text, remote_only: remoteOnly, limit: LIST_LIMIT };
}

export const PROBE_FILTER: JobFilter = { limit: 1 };

// The id one row up or down from the selection, clamped to the list; a
// selection outside the list counts as the first row.
export function movedSelection(ids: readonly number[], selected: number | null, step: 1 | -1): number | null {
  if (ids.length === 0) return null;
  const at = selected === null ? -1 : ids.indexOf(selected);
  const next = Math.min(ids.length - 1, Math.max(0, (at < 0 ? 0 : at) + step));
  return ids[next];
}

// The row to select once the selected job has been triaged away: the one
// after it, else the one before it; from outside the list, the first row.
export function selectionAfterTriage(ids: readonly number[], selected: number): number | null {
  const at = ids.indexOf(selected);
  if (at < 0) return ids[0] ?? null;
  return ids[at + 1] ?? ids[at - 1] ?? null;
}

export type DiscoverKeyAction = { kind: "move"; step: 1 | -1 } | { kind: "triage"; status: Status };

const KEY_ACTIONS: Readonly<Record<string, DiscoverKeyAction>> = {
  j: { kind: "move", step: 1 },
  ArrowDown: { kind: "move", step: 1 },
  k: { kind: "move", step: -1 },
  ArrowUp: { kind: "move", step: -1 },
  s: { kind: "triage", status: "saved" },
  x: { kind: "triage", status: "skip" },
};

export interface DiscoverKeyPress {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  typing: boolean;
}

// Keys compare exactly, so Shift with a letter does nothing; presses while
// typing or with a command modifier belong to someone else.
export function discoverKeyAction(press: DiscoverKeyPress): DiscoverKeyAction | null {
  if (press.typing || press.metaKey || press.ctrlKey || press.altKey) return null;
  return Object.hasOwn(KEY_ACTIONS, press.key) ? KEY_ACTIONS[press.key] : null;
}

export function isTypingTarget(target: EventTarget | null): boolean {
  const element = target as HTMLElement | null;
  if (!element || typeof element.closest !== "function") return false;
  return element.closest("input, textarea, [contenteditable]:not([contenteditable='false'])") !== null;
}

// Keys pressed in an open dialog (the command menu, the add-job sheet)
// belong to it, not to the view behind it.
export function isInsideDialog(target: EventTarget | null): boolean {
  const element = target as HTMLElement | null;
  return typeof element?.closest === "function" && element.closest("[role='dialog']") !== null;
}
