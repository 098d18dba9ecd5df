import { describe, expect, it } from "vitest";
import type { GateFinding } from "../lib/types";
import { factCheckSummary, findingsUnder, hasBlock, roleFindings } from "./findings";

const finding = (path: string, severity: GateFinding["severity"] = "warn"): GateFinding => ({
  severity,
  path,
  message: `about ${path}`,
});

describe("factCheckSummary", () => {
  it.each([
    [["block"], "coral", "1 claim isn't backed by your profile. Fix it to export."],
    [["block", "warn", "warn", "warn"], "coral", "1 claim isn't backed by your profile. Fix it to export."],
    [["block", "block"], "coral", "2 claims aren't backed by your profile. Fix them to export."],
    [["warn"], "amber", "Every fact checks out. 1 thing is worth a second look."],
    [["warn", "warn", "warn"], "amber", "Every fact checks out. 3 things are worth a second look."],
    [[], "teal", "All clear."],
  ] as const)("reads %j as %s: %s", (severities, tone, text) => {
    const findings = severities.map((severity, i) => finding(`summary.${i}`, severity));
    expect(factCheckSummary(findings, "All clear.")).toEqual({ tone, text });
    expect(hasBlock(findings)).toBe(tone === "coral");
  });

  it("counts a severity it does not know as a warning", () => {
    const odd = { ...finding("x"), severity: "note" } as unknown as GateFinding;
    expect(factCheckSummary([odd], "")).toMatchObject({ tone: "amber" });
  });
});

describe("findings under a field", () => {
  const findings = [
    finding("experience.1"),
    finding("experience.1.title"),
    finding("experience.1.bullets.0"),
    finding("experience.10"),
    finding("experience.10.dates"),
    finding("skills.2"),
    finding("summary"),
  ];

  it.each([
    [1, ["experience.1", "experience.1.title"]],
    [10, ["experience.10", "experience.10.dates"]],
    [0, []],
  ])("gives role %i its own findings only", (role, paths) => {
    expect(roleFindings(findings, role).map((f) => f.path)).toEqual(paths);
  });

  it("gives the skills field every skills finding", () => {
    expect(findingsUnder(findings, "skills").map((f) => f.path)).toEqual(["skills.2"]);
  });
});
