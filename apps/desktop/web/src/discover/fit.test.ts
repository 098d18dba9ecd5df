import { describe, expect, it } from "vitest";
import type { Evaluation } from "../lib/types";
import { ringGeometry, scoreText, verdictChip, warningItems } from "./fit";

describe("scoreText", () => {
  it.each([
    [72.5, "73"],
    [72.4, "72"],
    [0, "0"],
    [100, "100"],
    [null, "—"],
  ])("%j reads %j", (score, text) => expect(scoreText(score)).toBe(text));
});

describe("ringGeometry", () => {
  it("fills the whole arc at 100, nothing at 0 or without a score, and clamps beyond", () => {
    const full = ringGeometry(104, 100);
    expect(full.radius).toBe(47.5);
    expect(full.arc).toBeCloseTo(0.75 * 2 * Math.PI * 47.5);
    expect(full.filled).toBeCloseTo(full.arc);
    expect(ringGeometry(104, 0).filled).toBe(0);
    expect(ringGeometry(104, null).filled).toBe(0);
    expect(ringGeometry(104, 140).filled).toBeCloseTo(full.arc);
    expect(ringGeometry(104, -5).filled).toBe(0);
    expect(ringGeometry(104, 50).filled).toBeCloseTo(full.arc / 2);
  });
});

describe("verdictChip", () => {
  it.each([
    ["PASS", "Clear", "teal"],
    ["FLAG", "Check", "amber"],
    ["FAIL", "Blocker", "coral"],
    ["pass", "Blocker", "coral"],
  ])("%s gives %s", (verdict, text, tone) => expect(verdictChip(verdict)).toEqual({ text, tone }));
});

describe("warningItems", () => {
  const withRisk = (risk: "low" | "medium" | "high", signals: string[], red_flags: string[]) =>
    ({ legitimacy: { risk, signals }, red_flags }) as unknown as Evaluation;

  it("shows no box for a low risk without red flags, even with signals", () => {
    expect(warningItems(withRisk("low", ["reposted"], []))).toBeNull();
  });

  it("lists the signals and then the red flags", () => {
    expect(warningItems(withRisk("low", ["reposted"], ["no salary"]))).toEqual(["reposted", "no salary"]);
    expect(warningItems(withRisk("high", [], []))).toEqual([]);
  });
});
