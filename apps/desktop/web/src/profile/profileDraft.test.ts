import { describe, expect, it } from "vitest";
import type { Profile } from "../lib/types";
import {
  draftChanged,
  fieldWithBrokenText,
  importTitle,
  languagesText,
  newRole,
  parseLanguages,
  pasteReadable,
  salaryFloor,
  withPreference,
} from "./profileDraft";

// A profile as it arrives from the back end: through JSON text.
const throughJson = (profile: Profile): Profile => JSON.parse(JSON.stringify(profile)) as Profile;

// A stored profile as the back end writes it: every key, in its order.
const STORED: Profile = throughJson({
  name: "Sam",
  email: "",
  headline: "",
  location: "",
  summary: "",
  links: ["https://example.org"],
  experience: [{ company: "Initech", title: "Engineer", location: "Austin", start: "2019", end: "", highlights: [] }],
  education: [],
  skills: ["Go"],
  languages: [{ name: "English", level: "C1" }],
  preferences: {
    target_roles: [],
    locations: [],
    remote_ok: false,
    relocation_ok: false,
    salary_floor: null,
    salary_currency: "",
    work_authorization: "",
    needs_sponsorship: false,
    career_goals: [],
    energizing: [],
    draining: [],
    deal_breakers: [],
  },
});

// What the back end answers after storing a draft: the same keys in its own order.
const readBack = (draft: Profile): Profile => {
  const role = (r: Profile["experience"][number]) => ({
    company: r.company,
    title: r.title,
    location: r.location,
    start: r.start,
    end: r.end,
    highlights: r.highlights,
  });
  return throughJson({ ...STORED, ...draft, experience: draft.experience.map(role) });
};

describe("draftChanged", () => {
  it("sees edits, and none once an edit is undone", () => {
    expect(draftChanged(STORED, STORED)).toBe(false);
    expect(draftChanged({ ...STORED, name: "Kim" }, STORED)).toBe(true);
    expect(draftChanged({ ...STORED, name: "Sam" }, STORED)).toBe(false);
    expect(draftChanged(withPreference(STORED, "remote_ok", true), STORED)).toBe(true);
    expect(draftChanged(withPreference(STORED, "remote_ok", false), STORED)).toBe(false);
    expect(draftChanged(withPreference(STORED, "salary_floor", 95000), STORED)).toBe(true);
  });

  it("compares a saved draft with new entries equal to the profile read back", () => {
    const draft = {
      ...withPreference(STORED, "career_goals", ["Lead"]),
      experience: [...STORED.experience, { ...newRole(), title: "Staff" }],
      languages: parseLanguages("English, C1\nGerman"),
    };
    expect(draftChanged(draft, readBack(draft))).toBe(false);
  });

  it("counts nothing changed before the stored profile is known", () => {
    expect(draftChanged(STORED, undefined)).toBe(false);
  });
});

describe("the Languages text", () => {
  it.each([
    ["English, C1", [{ name: "English", level: "C1" }]],
    ["German", [{ name: "German", level: "" }]],
    ["French , B2, reading only ", [{ name: "French", level: "B2, reading only" }]],
    [
      "English, C1\n\n  Hindi, native\n",
      [
        { name: "English", level: "C1" },
        { name: "Hindi", level: "native" },
      ],
    ],
  ])("%j reads as %j", (text, languages) => {
    expect(parseLanguages(text)).toEqual(languages);
  });

  it("writes one language a line, the level after a comma when there is one", () => {
    expect(
      languagesText([
        { name: "English", level: "C1" },
        { name: "German", level: "" },
      ]),
    ).toBe("English, C1\nGerman");
  });
});

describe("the other rules of the draft", () => {
  it.each([
    ["95000", 95000],
    ["", null],
    ["  ", null],
    ["12.5", 12.5],
    ["abc", null],
  ])("the minimum salary %j stores %j", (text, floor) => {
    expect(salaryFloor(text)).toBe(floor);
  });

  it("reads a pasted resume from 200 characters, not counting spaces at either end", () => {
    expect(pasteReadable(` \n${"x".repeat(199)}\n `)).toBe(false);
    expect(pasteReadable(` \n${"x".repeat(200)}\n `)).toBe(true);
  });

  it("titles the import panel by whether the draft has roles", () => {
    expect(importTitle(STORED)).toBe("Update from a newer resume");
    expect(importTitle({ ...STORED, experience: [] })).toBe("Start from your resume");
  });
});

describe("text that can't be stored", () => {
  const HALF_AN_EMOJI = "\ud83d";
  const role = STORED.experience[0];

  it.each([
    ["the name", { ...STORED, name: `Sam ${HALF_AN_EMOJI}` }, "Name"],
    ["a skill", { ...STORED, skills: ["Go", `Rust${HALF_AN_EMOJI}`] }, "Skills"],
    ["a language's level", { ...STORED, languages: [{ name: "English", level: HALF_AN_EMOJI }] }, "Languages"],
    ["a role's title", { ...STORED, experience: [{ ...role, title: HALF_AN_EMOJI }] }, "Title"],
    ["a role's highlight", { ...STORED, experience: [{ ...role, highlights: ["a", `\udc00b`] }] }, "What you did"],
    ["a deal-breaker", withPreference(STORED, "deal_breakers", [HALF_AN_EMOJI]), "Deal-breakers"],
    ["the currency", withPreference(STORED, "salary_currency", HALF_AN_EMOJI), "Currency"],
    ["a whole emoji", { ...STORED, name: "Sam \ud83d\ude00" }, undefined],
    ["nothing", STORED, undefined],
  ])("in %s is found under the field's label", (_, draft, field) => {
    expect(fieldWithBrokenText(draft)).toBe(field);
  });

  it("is left to the back end in a text the view doesn't show", () => {
    expect(fieldWithBrokenText({ ...STORED, links: [HALF_AN_EMOJI] })).toBeUndefined();
    expect(fieldWithBrokenText({ ...STORED, experience: [{ ...role, location: HALF_AN_EMOJI }] })).toBeUndefined();
  });
});
