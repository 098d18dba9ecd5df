// The Pipeline board's decisions that do not depend on drawing: its columns,
// the list it asks for, the moves a read of it may have missed, the header's
// counts, the jobs of each column and whether they changed, the look of a
// column's header, and the column a dragged card is over.
import type { KnownMove, MoveOutcome } from "../lib/jobChanges";
import type { Moment } from "../lib/moments";
import type { JobFilter, JobSummary, Status } from "../lib/types";
import { CLOSED_STATUSES, STEPPER_STATUSES } from "../lib/vocabulary";

// The eight active columns; unlike the stepper, the board has "assessment".
export const PIPELINE_STATUSES: readonly Status[] = [
  "saved",
  "evaluated",
  "applied",
  "responded",
  "assessment",
  "interview",
  "offer",
  "hired",
];

export const BOARD_STATUSES: readonly Status[] = [...PIPELINE_STATUSES, ...CLOSED_STATUSES];

export const BOARD_FILTER: JobFilter = { statuses: [...BOARD_STATUSES], limit: 2000 };

export function boardSubtitle(jobs: readonly JobSummary[]): string {
  const closed = jobs.filter((job) => CLOSED_STATUSES.includes(job.status)).length;
  const active = `${jobs.length - closed} active`;
  return closed === 0 ? active : `${active}, ${closed} closed`;
}

// The jobs of each column, in the order of the loaded list.
export function jobsByColumn(jobs: readonly JobSummary[]): Map<Status, JobSummary[]> {
  const columns = new Map(BOARD_STATUSES.map((status) => [status, [] as JobSummary[]]));
  for (const job of jobs) columns.get(job.status)?.push(job);
  return columns;
}

// Whether two lists hold the same jobs, in the same order: a job whose
// fields changed is a new object, and so a different job here.
export const sameJobs = (a: readonly JobSummary[], b: readonly JobSummary[]) =>
  a === b || (a.length === b.length && a.every((job, i) => job === b[i]));

// A column's cards in runs of about `perRun`, which the page draws as
// units. A run begins at the column's first card and at every card picked
// by its job's id (one in `perRun` on average), not at fixed places: a card
// that leaves or joins a column changes only the run it was or comes in,
// and every other run keeps its cards.
export function cardRuns(jobs: readonly JobSummary[], perRun: number): JobSummary[][] {
  const startsRun = (id: number) => Math.imul(id, 0x9e3779b1) >>> 0 < 2 ** 32 / perRun;
  const runs: JobSummary[][] = [];
  for (const job of jobs) {
    if (runs.length === 0 || startsRun(job.id)) runs.push([]);
    runs[runs.length - 1].push(job);
  }
  return runs;
}

export type DotTone = "teal" | "fill-strong" | "ink-3";

// An empty step of an application is a lighter dot than an empty
// "assessment" or closed column.
export function columnDot(status: Status, count: number): DotTone {
  if (count > 0) return "teal";
  return STEPPER_STATUSES.includes(status) ? "fill-strong" : "ink-3";
}

// The dotted line runs on to the next step of an application.
export const leadsOn = (status: Status) => STEPPER_STATUSES.includes(status) && status !== "hired";

// The board list with one job moved, in place, before the back end answers.
export function withStatus(jobs: readonly JobSummary[], id: number, status: Status): JobSummary[] {
  return jobs.map((job) => (job.id === id ? { ...job, status } : job));
}

// Whether a read sent at `sentAt` may have been answered without the move:
// the back end stores a move only when it arrives, and may answer a read
// sent earlier before that. A refused move stored nothing, and one stored
// before the read was sent is in its answer.
const mayMiss = (sentAt: Moment, outcome: MoveOutcome) =>
  outcome.state === "on-its-way" || (outcome.state === "stored" && outcome.at > sentAt);

// The board list that a read sent at `sentAt` answered, with the moves it
// may have missed made over it in the order they were made, so that no read
// undoes a move however late it arrives.
export function withMissedMoves(jobs: JobSummary[], sentAt: Moment, moves: readonly KnownMove[]): JobSummary[] {
  return moves
    .filter(({ outcome }) => mayMiss(sentAt, outcome))
    .reduce((list, move) => withStatus(list, move.id, move.status), jobs);
}

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

// Intersection over union, rounded to four decimals.
export function overlapRatio(a: Box, b: Box): number {
  const width = Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left);
  const height = Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
  if (width <= 0 || height <= 0) return 0;
  const shared = width * height;
  return Number((shared / (a.width * a.height + b.width * b.height - shared)).toFixed(4));
}

const boardIndex = (status: Status) => BOARD_STATUSES.indexOf(status);

// The column that overlaps the card most; a column that does not overlap
// it is never the target, and a tie goes to the column earlier on the board.
export function targetColumn(card: Box, columns: ReadonlyArray<{ status: Status; box: Box }>): Status | null {
  let best: { status: Status; ratio: number } | null = null;
  for (const { status, box } of [...columns].sort((a, b) => boardIndex(a.status) - boardIndex(b.status))) {
    const ratio = overlapRatio(card, box);
    if (ratio > 0 && (best === null || ratio > best.ratio)) best = { status, ratio };
  }
  return best?.status ?? null;
}
