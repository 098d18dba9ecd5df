// What the command menu lists for a text: the jobs found, then the fixed
// entries. While jobs are found nothing is filtered; otherwise the fixed
// entries are matched against the text, ranked within their group, and the
// groups ordered by their best entry.
import { Plus, RefreshCw, type LucideIcon } from "lucide-react";
import type { JobSummary } from "../lib/types";
import { VIEWS, type ViewId } from "../shell/views";

export type FixedAction = { kind: "navigate"; view: ViewId } | { kind: "check" } | { kind: "add" };

export interface FixedEntry {
  label: string;
  icon: LucideIcon;
  action: FixedAction;
}

export type PaletteGroup =
  | { heading: "Jobs"; entries: readonly JobSummary[] }
  | { heading: "Go to" | "Actions"; entries: readonly FixedEntry[] };

// The menu names the Documents view after what it holds.
const GO_TO_LABELS: Partial<Record<ViewId, string>> = { resume: "Resume and cover letters" };

export const GO_TO_ENTRIES: readonly FixedEntry[] = VIEWS.map((view) => ({
  label: GO_TO_LABELS[view.id] ?? view.label,
  icon: view.icon,
  action: { kind: "navigate", view: view.id },
}));

export const ACTION_ENTRIES: readonly FixedEntry[] = [
  { label: "Check for new jobs", icon: RefreshCw, action: { kind: "check" } },
  { label: "Add a job", icon: Plus, action: { kind: "add" } },
];

// The search reaches the back end only from the second non-blank character.
export const searchesJobs = (text: string) => text.trim().length >= 2;

const RUN_BONUS = 3;
const WORD_START_BONUS = 2;
const GAP_PENALTY = 0.05;

const isWordStart = (text: string, at: number) => at === 0 || !/[\p{L}\p{N}]/u.test(text[at - 1]);

// 0 when the typed characters do not all occur in the text in their typed
// order, whatever their case; otherwise the score of the best alignment,
// higher for characters that run on from the one before and for characters
// that start a word, lower for every character skipped between two matches.
export function fuzzyScore(text: string, typed: string): number {
  const haystack = text.toLowerCase();
  const needle = typed.toLowerCase();
  if (needle.length === 0) return 1;
  const memo = new Map<number, number>();
  // The best score of matching needle[from..] when needle[from] sits at `at`.
  const bestFrom = (from: number, at: number): number => {
    const key = from * haystack.length + at;
    const known = memo.get(key);
    if (known !== undefined) return known;
    let tail = 0;
    if (from < needle.length - 1) {
      const wanted = needle[from + 1];
      tail = -Infinity;
      for (let next = haystack.indexOf(wanted, at + 1); next >= 0; next = haystack.indexOf(wanted, next + 1)) {
        const link = next === at + 1 ? RUN_BONUS : -GAP_PENALTY * (next - at - 1);
        tail = Math.max(tail, link + bestFrom(from + 1, next));
      }
    }
    const score = 1 + (isWordStart(haystack, at) ? WORD_START_BONUS : 0) + tail;
    memo.set(key, score);
    return score;
  };
  let best = -Infinity;
  for (let at = haystack.indexOf(needle[0]); at >= 0; at = haystack.indexOf(needle[0], at + 1)) {
    best = Math.max(best, bestFrom(0, at));
  }
  // A match counts however long its gaps are.
  return best === -Infinity ? 0 : Math.max(best, Number.EPSILON);
}

function ranked(entries: readonly FixedEntry[], text: string): { entries: FixedEntry[]; best: number } {
  const scored = entries
    .map((entry) => ({ entry, score: fuzzyScore(entry.label, text) }))
    .filter(({ score }) => score > 0)
    .sort((a, b) => b.score - a.score);
  return { entries: scored.map(({ entry }) => entry), best: scored[0]?.score ?? 0 };
}

// The groups to show, in order, each with its entries in order; empty
// groups are left out. Sorting is stable, so ties keep the table's order.
export function paletteGroups(text: string, jobs: readonly JobSummary[]): PaletteGroup[] {
  if (jobs.length > 0) {
    return [
      { heading: "Jobs", entries: jobs },
      { heading: "Go to", entries: GO_TO_ENTRIES },
      { heading: "Actions", entries: ACTION_ENTRIES },
    ];
  }
  if (text === "") {
    return [
      { heading: "Go to", entries: GO_TO_ENTRIES },
      { heading: "Actions", entries: ACTION_ENTRIES },
    ];
  }
  const groups = [
    { heading: "Go to" as const, ...ranked(GO_TO_ENTRIES, text) },
    { heading: "Actions" as const, ...ranked(ACTION_ENTRIES, text) },
  ];
  return groups
    .filter((group) => group.entries.length > 0)
    .sort((a, b) => b.best - a.best)
    .map(({ heading, entries }) => ({ heading, entries }));
}
