// The fact gate's and the letter review's findings as the editors show them:
// the banner's one-line summary, and the findings that belong under a field.
import type { GateFinding } from "../lib/types";

// Only "block" stops an export; every other severity is a warning.
export const blocks = (finding: GateFinding): boolean => finding.severity === "block";

export const hasBlock = (findings: readonly GateFinding[]): boolean => findings.some(blocks);

export type BannerTone = "coral" | "amber" | "teal";

export function factCheckSummary(findings: readonly GateFinding[], clean: string): { tone: BannerTone; text: string } {
  const blocking = findings.filter(blocks).length;
  const warnings = findings.length - blocking;
  if (blocking > 0) {
    return {
      tone: "coral",
      text:
        blocking === 1
          ? "1 claim isn't backed by your profile. Fix it to export."
          : `${blocking} claims aren't backed by your profile. Fix them to export.`,
    };
  }
  if (warnings > 0) {
    return {
      tone: "amber",
      text:
        warnings === 1
          ? "Every fact checks out. 1 thing is worth a second look."
          : `Every fact checks out. ${warnings} things are worth a second look.`,
    };
  }
  return { tone: "teal", text: clean };
}

export const findingsAt = (findings: readonly GateFinding[], path: string): GateFinding[] =>
  findings.filter((finding) => finding.path === path);

export const findingsUnder = (findings: readonly GateFinding[], prefix: string): GateFinding[] =>
  findings.filter((finding) => finding.path.startsWith(prefix));

// A role's own findings (its company, title or dates), not its bullets'.
// "experience.1." never matches the eleventh role's "experience.10".
export const roleFindings = (findings: readonly GateFinding[], role: number): GateFinding[] =>
  findings.filter(
    (finding) =>
      (finding.path === `experience.${role}` || finding.path.startsWith(`experience.${role}.`)) &&
      !finding.path.includes("bullets"),
  );
