import { describe, expect, it } from "vitest";
import { daysSince, formatAmount, formatSalary, humanizeLabel, relativeAge } from "./format";

const NOW = Date.parse("2026-06-15T12:00:00Z");
const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const ago = (ms: number) => new Date(NOW - ms).toISOString();

describe("relativeAge", () => {
  it.each([
    [null, ""],
    [ago(23 * HOUR), "Today"],
    [ago(-5 * DAY), "Today"],
    [ago(DAY), "Yesterday"],
    [ago(6 * DAY + 23 * HOUR), "6 days ago"],
    [ago(7 * DAY), "1 wk ago"],
    [ago(29 * DAY), "4 wk ago"],
    [ago(30 * DAY), "1 mo ago"],
    [ago(364 * DAY), "12 mo ago"],
    [ago(365 * DAY), "1 yr ago"],
    [ago(800 * DAY), "2 yr ago"],
  ])("of %s is %j", (time, text) => {
    expect(relativeAge(time, NOW)).toBe(text);
  });

  it("counts days back from now, negative for the future", () => {
    expect(daysSince(ago(-2 * DAY), NOW)).toBe(-2);
    expect(daysSince(undefined, NOW)).toBeNull();
  });
});

describe("formatSalary", () => {
  const salary = (min: number | null, max: number | null, period: string | null = "year") => ({
    min,
    max,
    currency: "USD",
    period,
  });
  const amount = (n: number) => formatAmount(n, "USD");

  it.each([
    [salary(100_000, 150_000), `${amount(100_000)}–${amount(150_000)}/yr`],
    [salary(90_000, 90_000), `${amount(90_000)}/yr`],
    [salary(null, 70, "hour"), `${amount(70)}/hr`],
    [salary(5000, null, "month"), `${amount(5000)}/mo`],
    [salary(800, 900, "week"), `${amount(800)}–${amount(900)}`],
    [salary(null, null), null],
    [null, null],
  ])("of %j", (value, text) => {
    expect(formatSalary(value)).toBe(text);
  });
});

describe("formatAmount", () => {
  it("keeps full notation with at most two fraction digits below 10,000", () => {
    const text = formatAmount(9999.5, null);
    expect(text).toMatch(/9.?999[.,]5/);
  });

  it("switches to compact notation without fraction digits from 10,000", () => {
    const text = formatAmount(10_000, null);
    expect(text).not.toMatch(/[.,]\d/);
    expect(text.length).toBeLessThan("10,000".length);
  });

  it("falls back to the plain number for a currency code the formatter refuses", () => {
    expect(formatAmount(12345.5, "NOT A CODE")).toBe("12345.5");
  });
});

describe("humanizeLabel", () => {
  it.each([
    ["FULL_TIME", "Full time"],
    ["full-time", "Full time"],
    ["fullTime", "Full time"],
    ["  part__time  ", "Part time"],
    ["", ""],
    [null, ""],
  ])("of %j", (id, text) => {
    expect(humanizeLabel(id)).toBe(text);
  });
});
