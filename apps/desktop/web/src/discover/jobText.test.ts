import { describe, expect, it } from "vitest";
import { hasPostingLink, postedCaption, staleDays } from "./jobText";

const NOW = Date.parse("2026-03-01T12:00:00Z");
const daysBefore = (days: number) => new Date(NOW - days * 86_400_000).toISOString();

describe("staleDays", () => {
  it("warns after 45 days only, and never without a posting time", () => {
    expect(staleDays({ posted_at: daysBefore(46) }, NOW)).toBe(46);
    expect(staleDays({ posted_at: daysBefore(45) }, NOW)).toBeNull();
    expect(staleDays({ posted_at: null }, NOW)).toBeNull();
  });
});

describe("postedCaption", () => {
  it("names the age in lower case and the source by its label", () => {
    expect(postedCaption({ posted_at: daysBefore(0), first_seen_at: daysBefore(0), source: "greenhouse" }, NOW)).toBe(
      "Posted today on Greenhouse",
    );
    expect(postedCaption({ posted_at: null, first_seen_at: daysBefore(1), source: "manual" }, NOW)).toBe(
      "Found yesterday on Added by you",
    );
    expect(postedCaption({ posted_at: null, first_seen_at: daysBefore(3), source: "newboard" }, NOW)).toBe(
      "Found 3 days ago on newboard",
    );
  });
});

describe("hasPostingLink", () => {
  it("hides the link of a job added by hand without one", () => {
    expect(hasPostingLink("manual://7")).toBe(false);
    expect(hasPostingLink("https://boards.example/1")).toBe(true);
  });
});
