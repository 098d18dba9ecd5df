import { describe, expect, it } from "vitest";
import type { KnownMove, MoveOutcome } from "../lib/jobChanges";
import type { JobSummary, Status } from "../lib/types";
import {
  boardSubtitle,
  cardRuns,
  columnDot,
  jobsByColumn,
  leadsOn,
  overlapRatio,
  sameJobs,
  targetColumn,
  withMissedMoves,
  withStatus,
} from "./board";

const job = (id: number, status: Status) => ({ id, status, company: `Company ${id}` }) as JobSummary;

describe("boardSubtitle", () => {
  it.each([
    [[], "0 active"],
    [[job(1, "saved"), job(2, "hired"), job(3, "assessment")], "3 active"],
    [[job(1, "saved"), job(2, "saved"), job(3, "saved"), job(4, "rejected"), job(5, "rejected")], "3 active, 2 closed"],
    [[job(1, "skip"), job(2, "discarded")], "0 active, 2 closed"],
  ])("%j reads %s", (jobs, text) => {
    expect(boardSubtitle(jobs)).toBe(text);
  });
});

describe("sameJobs", () => {
  const [a, b, c] = [job(1, "saved"), job(2, "saved"), job(3, "applied")];
  it.each([
    ["a new list of the same jobs", true, [a, b, c]],
    ["a job whose fields changed", false, [a, { ...b, title: "Staff Engineer" }, c]],
    ["a job gone", false, [a, c]],
    ["a job more", false, [a, b, c, job(4, "saved")]],
    ["the same jobs in another order", false, [b, a, c]],
  ])("after %s: same %s", (_, same, next) => {
    expect(sameJobs([a, b, c], next)).toBe(same);
  });

  it("finds after a move only the columns that lost or gained the card changed", () => {
    const jobs = [a, b, c, job(4, "offer")];
    const before = jobsByColumn(jobs);
    const after = jobsByColumn(withStatus(jobs, 2, "responded"));
    const changed = [...before].filter(([status, list]) => !sameJobs(list, after.get(status) ?? []));
    expect(changed.map(([status]) => status)).toEqual(["saved", "responded"]);
  });
});

describe("jobsByColumn", () => {
  it("keeps the list's order within each column and leaves out new jobs", () => {
    const columns = jobsByColumn([
      job(5, "applied"),
      job(2, "saved"),
      job(9, "new"),
      job(1, "applied"),
      job(7, "skip"),
    ]);
    const ids = (status: Status) => columns.get(status)?.map((j) => j.id);
    expect(ids("applied")).toEqual([5, 1]);
    expect(ids("saved")).toEqual([2]);
    expect(ids("skip")).toEqual([7]);
    expect(ids("offer")).toEqual([]);
    expect(columns.has("new")).toBe(false);
    expect([...columns.keys()]).toEqual([
      "saved",
      "evaluated",
      "applied",
      "responded",
      "assessment",
      "interview",
      "offer",
      "hired",
      "rejected",
      "discarded",
      "skip",
    ]);
  });
});

describe("column headers", () => {
  it.each([
    ["saved", 2, "teal", true],
    ["saved", 0, "fill-strong", true],
    ["responded", 0, "fill-strong", true],
    ["assessment", 0, "ink-3", false],
    ["assessment", 1, "teal", false],
    ["offer", 0, "fill-strong", true],
    ["hired", 0, "fill-strong", false],
    ["rejected", 0, "ink-3", false],
    ["skip", 3, "teal", false],
  ] as const)("%s with %i cards: %s dot, line on: %s", (status, count, dot, line) => {
    expect(columnDot(status, count)).toBe(dot);
    expect(leadsOn(status)).toBe(line);
  });
});

describe("withStatus", () => {
  it("moves one job in place and leaves the list it came from alone", () => {
    const jobs = [job(1, "saved"), job(2, "saved")];
    expect(withStatus(jobs, 2, "applied").map((j) => j.status)).toEqual(["saved", "applied"]);
    expect(jobs[1].status).toBe("saved");
  });
});

describe("withMissedMoves", () => {
  // A read sent at moment 10 answered job 1 as "applied" and job 2 as
  // "saved"; each case lists the moves the cache knows, oldest first.
  const SENT_AT = 10;
  const onItsWay: MoveOutcome = { state: "on-its-way" };
  const refused: MoveOutcome = { state: "refused" };
  const stored = (at: number): MoveOutcome => ({ state: "stored", at });
  const move = (id: number, status: Status, outcome: MoveOutcome): KnownMove => ({ id, status, outcome });

  it.each<[string, KnownMove[], Status, Status]>([
    ["no moves", [], "applied", "saved"],
    ["a move on its way, sent before the read", [move(2, "offer", onItsWay)], "applied", "offer"],
    ["a move stored after the read was sent", [move(2, "offer", stored(12))], "applied", "offer"],
    [
      "a move stored before the read was sent: the read's answer holds",
      [move(1, "offer", stored(8))],
      "applied",
      "saved",
    ],
    ["a refused move, refused after the read was sent", [move(2, "offer", refused)], "applied", "saved"],
    [
      "two moves of a job, both stored after the read was sent",
      [move(2, "offer", stored(11)), move(2, "hired", stored(13))],
      "applied",
      "hired",
    ],
    [
      "two moves of a job, the first stored before the read was sent, the second after",
      [move(1, "offer", stored(9)), move(1, "hired", stored(11))],
      "hired",
      "saved",
    ],
    [
      "two moves of a job, the first stored after the read was sent, the second on its way",
      [move(2, "offer", stored(11)), move(2, "hired", onItsWay)],
      "applied",
      "hired",
    ],
    [
      "two moves of a job, the first stored after the read was sent, the second refused",
      [move(2, "offer", stored(11)), move(2, "hired", refused)],
      "applied",
      "offer",
    ],
    [
      "moves of both jobs, one stored late and one refused",
      [move(1, "rejected", refused), move(2, "interview", stored(12))],
      "applied",
      "interview",
    ],
  ])("%s", (_, moves, first, second) => {
    const read = [job(1, "applied"), job(2, "saved")];
    expect(withMissedMoves(read, SENT_AT, moves).map((j) => j.status)).toEqual([first, second]);
  });

  it("adds no job that the read did not answer", () => {
    expect(withMissedMoves([job(1, "saved")], SENT_AT, [move(7, "offer", onItsWay)])).toEqual([job(1, "saved")]);
  });
});

describe("targetColumn", () => {
  const column = (status: Status, left: number) => ({ status, box: { left, top: 0, width: 248, height: 600 } });
  const card = (left: number, top = 100) => ({ left, top, width: 248, height: 80 });
  const board = [column("saved", 0), column("evaluated", 260), column("applied", 520)];

  it.each([
    ["a card inside one column", card(10), "saved"],
    ["a card over two columns, mostly the second", card(200), "evaluated"],
    ["a card exactly between two columns", card(130), "saved"],
    ["a card beyond the last column", card(900), null],
    ["a card below every column", card(10, 700), null],
  ])("%s", (_, box, status) => {
    expect(targetColumn(box, board)).toBe(status);
  });

  it("breaks a tie by board order, not by the order columns were measured in", () => {
    expect(targetColumn(card(130), [...board].reverse())).toBe("saved");
  });

  it("measures intersection over union to four decimals", () => {
    const a = { left: 0, top: 0, width: 10, height: 10 };
    expect(overlapRatio(a, a)).toBe(1);
    expect(overlapRatio(a, { left: 5, top: 0, width: 10, height: 10 })).toBe(0.3333);
    expect(overlapRatio(a, { left: 10, top: 0, width: 10, height: 10 })).toBe(0);
  });
});

describe("cardRuns", () => {
  const jobs = Array.from({ length: 2000 }, (_, i) => job(i + 1, "saved"));
  const runs = cardRuns(jobs, 20);

  it("keeps every card once, in order, in runs of about the size asked for", () => {
    expect(runs.flat()).toEqual(jobs);
    expect(runs.length).toBeGreaterThan(70);
    expect(runs.length).toBeLessThan(130);
  });

  it.each([
    ["the column's first card leaves", 0],
    ["a card inside a run leaves", 1017],
    ["the first card of a run leaves", jobs.indexOf(runs[40][0])],
    ["the last card leaves", 1999],
  ])("changes only the runs beside the change when %s", (_, at) => {
    const after = cardRuns(jobs.toSpliced(at, 1), 20);
    const unchanged = (run: JobSummary[]) =>
      runs.some((before) => before.length === run.length && before.every((j, i) => j === run[i]));
    expect(after.filter((run) => !unchanged(run)).length).toBeLessThanOrEqual(1);
  });

  it("makes runs of the cards of a column that holds only every other job", () => {
    const odd = jobs.filter((j) => j.id % 2 === 1);
    expect(cardRuns(odd, 20).length).toBeGreaterThan(35);
  });
});
