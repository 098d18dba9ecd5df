import { describe, expect, it } from "vitest";
import type { JobSummary } from "../lib/types";
import { fuzzyScore, paletteGroups, searchesJobs } from "./paletteEntries";

// Each group as one line: its heading, then its entries' texts.
const shown = (text: string, jobs: JobSummary[] = []) =>
  paletteGroups(text, jobs).map(
    (group) =>
      `${group.heading}: ${group.entries.map((entry) => ("label" in entry ? entry.label : entry.title)).join(", ")}`,
  );

const job = (id: number, title: string) => ({ id, title, company: "Acme" }) as JobSummary;

describe("fuzzyScore", () => {
  it.each([
    ["Pipeline", "pln", true],
    ["Pipeline", "PIPE", true],
    ["Check for new jobs", "cfnj", true],
    ["Pipeline", "lp", false],
    ["Pipeline", "pipelines", false],
    ["Settings", "x", false],
  ])("%s against %s matches: %s", (text, typed, matches) => {
    expect(fuzzyScore(text, typed) > 0).toBe(matches);
  });

  it.each([
    ["a run beats scattered letters", "Settings", "Resume and cover letters", "set"],
    ["a word's start beats a letter inside a word", "Check for new jobs", "Profile", "f"],
    ["shorter gaps beat longer ones", "Companies", "Resume and cover letters", "ces"],
  ])("%s", (_, better, worse, typed) => {
    expect(fuzzyScore(better, typed)).toBeGreaterThan(fuzzyScore(worse, typed));
    expect(fuzzyScore(worse, typed)).toBeGreaterThan(0);
  });
});

describe("paletteGroups", () => {
  const everything = [
    "Go to: Discover, Pipeline, Resume and cover letters, Companies, Profile, Settings",
    "Actions: Check for new jobs, Add a job",
  ];

  it("shows every fixed entry in table order for an empty text", () => {
    expect(shown("")).toEqual(everything);
  });

  it("filters nothing while jobs are found, whatever the text", () => {
    expect(shown("zzz", [job(4, "Data Engineer"), job(2, "Designer")])).toEqual([
      "Jobs: Data Engineer, Designer",
      ...everything,
    ]);
  });

  it.each([
    ["pi", ["Go to: Pipeline, Profile, Companies"]],
    ["add", ["Actions: Add a job"]],
    ["ne", ["Actions: Check for new jobs", "Go to: Pipeline, Companies, Resume and cover letters"]],
    ["re", ["Go to: Resume and cover letters, Profile", "Actions: Check for new jobs"]],
    ["co", ["Go to: Resume and cover letters, Companies, Discover", "Actions: Check for new jobs"]],
    ["qq", []],
  ])("ranks %j: entries by score, groups by their best, ties in table order", (text, expected) => {
    expect(shown(text)).toEqual(expected);
  });
});

describe("searchesJobs", () => {
  it.each([
    ["", false],
    ["a", false],
    [" a ", false],
    ["   ", false],
    ["ab", true],
    [" a b", true],
  ])("%j searches: %s", (text, searches) => {
    expect(searchesJobs(text)).toBe(searches);
  });
});
