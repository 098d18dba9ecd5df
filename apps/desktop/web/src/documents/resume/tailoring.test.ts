import { describe, expect, it } from "vitest";
import type { GateFinding, ResumeDoc, TailorResult, TailoredBullet } from "../../lib/types";
import { bulletKey, initialChoices, mergeTailoring, rewordedCount, toggleRejected, toggleRestored } from "./tailoring";

const held: GateFinding = { severity: "block", path: "x", message: "“40%” doesn't appear anywhere in your profile." };
const worth: GateFinding = { severity: "warn", path: "x", message: "Check this name." };

const bullet = (original: string, proposed: string, issues: GateFinding[] = []): TailoredBullet => ({
  source_index: 0,
  original,
  proposed,
  issues,
});

const role = (company: string, bullets: string[]) => ({
  company,
  title: "Engineer",
  location: "",
  start: "2020",
  end: "2024",
  bullets,
});

function proposal(): TailorResult {
  const doc: ResumeDoc = {
    name: "Ada",
    headline: "Engineer",
    contact: ["ada@example.com"],
    summary: "gate's summary",
    experience: [role("Acme", ["gate's bullets"]), role("Initech", ["kept as the gate left it"])],
    education: [],
    skills: ["Go"],
    languages: [],
    paper: "a4",
  };
  return {
    summary_original: "Original summary.",
    summary_proposed: "Proposed summary.",
    summary_issues: [],
    roles: [
      {
        role_index: 0,
        company: "Acme",
        title: "Engineer",
        bullets: [
          bullet("A1", "A1 reworded"),
          bullet("A2", "A2 reworded", [worth]),
          bullet("A3", "A3 reworded"),
          bullet("A4", "A4 with 40%", [held]),
        ],
        omitted: [
          [1, "left out one"],
          [4, "left out four"],
          [6, ""],
        ],
      },
    ],
    skills_proposed: ["Go"],
    skill_issues: [],
    rationale: "",
    doc,
  };
}

describe("mergeTailoring", () => {
  it("takes every allowed suggestion and holds back blocked ones untouched", () => {
    const merged = mergeTailoring(proposal(), initialChoices());
    expect(merged.summary).toBe("Proposed summary.");
    expect(merged.experience[0].bullets).toEqual(["A1 reworded", "A2 reworded", "A3 reworded", "A4"]);
    expect(merged.experience[1]).toEqual(proposal().doc.experience[1]);
    expect({ ...merged, summary: "", experience: [] }).toEqual({ ...proposal().doc, summary: "", experience: [] });
  });

  it("keeps the original of a rejected bullet and appends restored ones in the order chosen", () => {
    let choices = toggleRejected(initialChoices(), bulletKey(0, 2));
    choices = toggleRestored(toggleRestored(choices, 0, 4), 0, 1);
    choices = toggleRestored(choices, 0, 6); // an empty text adds nothing
    choices = toggleRestored(choices, 0, 9); // nor does an index without a pair
    expect(mergeTailoring(proposal(), choices).experience[0].bullets).toEqual([
      "A1 reworded",
      "A2 reworded",
      "A3",
      "A4",
      "left out four",
      "left out one",
    ]);
  });

  it("undoes a choice when toggled again", () => {
    const twice = toggleRestored(
      toggleRestored(toggleRejected(toggleRejected(initialChoices(), "0-0"), "0-0"), 0, 1),
      0,
      1,
    );
    expect(mergeTailoring(proposal(), twice)).toEqual(mergeTailoring(proposal(), initialChoices()));
  });

  it.each([
    ["refused", { useSummary: false }, {}, "Original summary."],
    ["empty", {}, { summary_proposed: "" }, "Original summary."],
    ["held back", {}, { summary_issues: [held] }, "Original summary."],
    ["only worth a look", {}, { summary_issues: [worth] }, "Proposed summary."],
  ])("uses the original summary when the suggestion is %s", (_, choice, change, expected) => {
    const merged = mergeTailoring({ ...proposal(), ...change }, { ...initialChoices(), ...choice });
    expect(merged.summary).toBe(expected);
  });
});

describe("rewordedCount", () => {
  it("counts suggestions that differ in any character", () => {
    const p = proposal();
    p.roles[0].bullets.push(bullet("same", "same"), bullet("space", "space "));
    expect(rewordedCount(p)).toBe(5);
  });
});
