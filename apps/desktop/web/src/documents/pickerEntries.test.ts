import { describe, expect, it } from "vitest";
import type { JobSummary, Status } from "../lib/types";
import { pickerEntries } from "./pickerEntries";

const job = (id: number, status: Status): JobSummary =>
  ({ id, status, title: `Role ${id}`, company: "Acme" }) as JobSummary;

describe("pickerEntries", () => {
  const jobs = [job(1, "saved"), job(2, "rejected"), job(3, "interview"), job(4, "skip")];
  const open = [
    [1, "Role 1 at Acme"],
    [3, "Role 3 at Acme"],
  ];

  it.each([
    ["the base resume", null, "Base resume", [[null, "Base resume"], ...open]],
    ["a closed job's resume", 2, "Base resume", [[null, "Base resume"], [2, "This job"], ...open]],
    ["a letter without a job", null, undefined, [[null, "Choose a job…"], ...open]],
    ["a letter with a job", 3, undefined, open],
  ] as const)("offers for %s", (_, jobId, baseLabel, expected) => {
    expect(pickerEntries(jobs, jobId, baseLabel).map((e) => [e.value, e.label])).toEqual(expected);
  });
});
