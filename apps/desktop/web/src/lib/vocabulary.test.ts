import { describe, expect, it } from "vitest";
import { bandKey, SOURCE_LABELS, STATUS_LABELS } from "./vocabulary";

describe("bandKey", () => {
  it.each([
    ["Strong Fit", "strong"],
    ["Good Fit", "good"],
    ["Moderate Fit", "moderate"],
    ["Weak Fit", "weak"],
    ["Poor Fit", "weak"],
    ["Ineligible", "ineligible"],
    ["strong fit", "none"],
    ["toString", "none"],
    [null, "none"],
  ])("of %j is %s", (band, key) => {
    expect(bandKey(band)).toBe(key);
  });
});

describe("labels", () => {
  it("name every status and every source", () => {
    expect(Object.keys(STATUS_LABELS)).toHaveLength(12);
    expect(STATUS_LABELS.skip).toBe("Skipped");
    expect(Object.keys(SOURCE_LABELS)).toHaveLength(19);
    expect(SOURCE_LABELS.manual).toBe("Added by you");
  });
});
