// How a fit is drawn: colours per band key, the gate and dimension labels in
// display order, the verdict chips and the headline of the warning box. The
// page computes nothing about the fit itself; it only displays what the back
// end stored.
import type { BandKey } from "../lib/vocabulary";
import type { Evaluation } from "../lib/types";

export const BAND_COLORS: Readonly<Record<BandKey, string>> = {
  strong: "var(--color-teal)",
  good: "var(--color-indigo)",
  moderate: "var(--color-amber)",
  weak: "var(--color-slate)",
  ineligible: "var(--color-coral)",
  none: "var(--color-fill-strong)",
};

export type GateKey = keyof Evaluation["gates"];
export type DimensionKey = keyof Evaluation["dimensions"];

export const GATE_LABELS: ReadonlyArray<[GateKey, string]> = [
  ["eligibility", "Work eligibility"],
  ["language", "Language"],
  ["location", "Location"],
];

export const DIMENSION_LABELS: ReadonlyArray<[DimensionKey, string]> = [
  ["technical", "Skills"],
  ["experience", "Experience"],
  ["behavioral", "Culture"],
  ["career", "Career goals"],
];

export type ChipTone = "teal" | "amber" | "coral";

// The back end sends only PASS, FLAG and FAIL; anything else reads as a blocker.
export function verdictChip(verdict: string): { text: string; tone: ChipTone } {
  if (verdict === "PASS") return { text: "Clear", tone: "teal" };
  if (verdict === "FLAG") return { text: "Check", tone: "amber" };
  return { text: "Blocker", tone: "coral" };
}

export function riskHeadline(risk: string): string {
  if (risk === "high") return "This may be a ghost job";
  if (risk === "medium") return "Some signs this posting may not be active";
  return "Worth checking before you apply";
}

// The warning box shows for any risk above low, or for any red flag.
export function warningItems(evaluation: Evaluation): string[] | null {
  const { legitimacy, red_flags } = evaluation;
  if (legitimacy.risk === "low" && red_flags.length === 0) return null;
  return [...legitimacy.signals, ...red_flags];
}

// Whole numbers with halves rounded upward; a missing score reads as an em dash.
export function scoreText(score: number | null | undefined): string {
  return score == null ? "—" : String(Math.floor(score + 0.5));
}

export function clampPercent(score: number | null | undefined): number {
  if (score == null || Number.isNaN(score)) return 0;
  return Math.min(100, Math.max(0, score));
}

export const RING_STROKE = 9;

// The ring's circle and its 270° arc for a square of `size` pixels, and the
// length of the arc that the score fills.
export function ringGeometry(size: number, score: number | null | undefined) {
  const radius = (size - RING_STROKE) / 2;
  const circumference = 2 * Math.PI * radius;
  const arc = 0.75 * circumference;
  return { radius, circumference, arc, filled: (arc * clampPercent(score)) / 100 };
}
