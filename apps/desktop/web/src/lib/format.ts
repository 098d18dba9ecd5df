// Ages, pay ranges and employment types as text. Pure functions of their
// inputs and, for ages, of the present moment passed in.
import type { Salary } from "./types";

const DAY_MS = 24 * 60 * 60 * 1000;

// Whole 24-hour periods between the time and now; negative for the future.
export function daysSince(time: string | null | undefined, now: number = Date.now()): number | null {
  if (!time) return null;
  return Math.trunc((now - Date.parse(time)) / DAY_MS);
}

const AGE_STEPS: ReadonlyArray<{ from: number; per: number; unit: string }> = [
  { from: 365, per: 365, unit: "yr" },
  { from: 30, per: 30, unit: "mo" },
  { from: 7, per: 7, unit: "wk" },
];

export function relativeAge(time: string | null | undefined, now: number = Date.now()): string {
  const days = daysSince(time, now);
  if (days === null) return "";
  if (days <= 0) return "Today";
  if (days === 1) return "Yesterday";
  const step = AGE_STEPS.find((s) => days >= s.from);
  return step ? `${Math.trunc(days / step.per)} ${step.unit} ago` : `${days} days ago`;
}

const PERIOD_SUFFIXES: Readonly<Record<string, string>> = { hour: "/hr", month: "/mo", year: "/yr" };

const COMPACT_FROM = 10_000;

export function formatAmount(amount: number, currency: string | null | undefined): string {
  const compact = amount >= COMPACT_FROM;
  try {
    return new Intl.NumberFormat(undefined, {
      ...(currency ? { style: "currency", currency } : {}),
      notation: compact ? "compact" : "standard",
      minimumFractionDigits: 0,
      maximumFractionDigits: compact ? 0 : 2,
    }).format(amount);
  } catch {
    return String(amount);
  }
}

export function formatSalary(salary: Salary | null | undefined): string | null {
  if (!salary) return null;
  const { min, max, currency, period } = salary;
  if (min == null && max == null) return null;
  const suffix = (period != null && Object.hasOwn(PERIOD_SUFFIXES, period) && PERIOD_SUFFIXES[period]) || "";
  if (min != null && max != null && min !== max) {
    return `${formatAmount(min, currency)}–${formatAmount(max, currency)}${suffix}`;
  }
  return `${formatAmount((min ?? max) as number, currency)}${suffix}`;
}

// FULL_TIME, full-time and fullTime all read "Full time".
export function humanizeLabel(id: string | null | undefined): string {
  if (!id) return "";
  const words = id
    .replace(/[_-]+/g, " ")
    .replace(/([a-z])([A-Z])/g, "$1 $2")
    .trim()
    .toLowerCase();
  return words.charAt(0).toUpperCase() + words.slice(1);
}
