import { describe, expect, it } from "vitest";
import { scanFraction, scanLabel, scanToast } from "./scanText";

const summary = (boards: number, new_jobs: number, errors: number) => ({ boards, fetched: 0, new_jobs, errors });

describe("scanToast", () => {
  it("asks for companies when no board was enabled", () => {
    expect(scanToast(summary(0, 0, 0))).toEqual({
      kind: "plain",
      title: "Pick some companies to follow first",
      description: "Open Companies to choose where Marrowin looks.",
    });
  });

  it.each([
    [1, 0, "Found 1 new job", undefined],
    [3, 0, "Found 3 new jobs", undefined],
    [0, 0, "No new jobs since the last check", undefined],
    [0, 1, "No new jobs since the last check", "1 company couldn't be reached. See Companies for details."],
    [2, 2, "Found 2 new jobs", "2 companies couldn't be reached. See Companies for details."],
  ])("%i new and %i unreachable", (fresh, errors, title, description) => {
    expect(scanToast(summary(4, fresh, errors))).toEqual({
      kind: "success",
      title,
      ...(description ? { description } : {}),
    });
  });
});

describe("scan progress", () => {
  it("labels the button only once an event has arrived during a run", () => {
    expect(scanLabel(true, { done: 2, total: 6 })).toBe("Checking 2 of 6");
    expect(scanLabel(true, null)).toBe("Check for new jobs");
    expect(scanLabel(false, { done: 2, total: 6 })).toBe("Check for new jobs");
  });

  it("fills the bar by boards done, never dividing by zero", () => {
    expect(scanFraction({ done: 1, total: 6 })).toBeCloseTo(1 / 6);
    expect(scanFraction({ done: 0, total: 0 })).toBe(0);
  });
});
