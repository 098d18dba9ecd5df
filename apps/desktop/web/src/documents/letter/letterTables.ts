// The cover-letter editor's tables: the three writing passes, the review's
// verdicts and areas, and the requirement statuses, with the rules that
// read them.
import type { StageEvent } from "../../lib/types";

export type LetterStage = StageEvent["stage"];
export type Tone = "teal" | "amber" | "coral";

export interface StageEntry {
  stage: LetterStage;
  title: string;
  running: string;
  detail: string;
}

export const LETTER_STAGES: readonly StageEntry[] = [
  {
    stage: "drafting",
    title: "Draft",
    running: "Drafting",
    detail: "A first draft that answers every requirement in the posting, using only your profile.",
  },
  {
    stage: "reviewing",
    title: "Independent review",
    running: "Reviewing",
    detail: "A separate reviewer reads it as the hiring manager would and checks every claim against your profile.",
  },
  {
    stage: "revising",
    title: "Revision",
    running: "Revising",
    detail: "The draft is rewritten from the review. You'll see what changed and what was turned down.",
  },
];

export type PassState = "done" | "current" | "waiting";

// Passes before the running one are done; without a running pass (or with
// a stage the table lacks) every pass waits.
export function passStates(stage: string | null): PassState[] {
  const at = LETTER_STAGES.findIndex((entry) => entry.stage === stage);
  return LETTER_STAGES.map((_, i) => (at < 0 || i > at ? "waiting" : i < at ? "done" : "current"));
}

// The stage after a progress event: only events of the job whose passes the
// screen shows move it.
export const stageAfterEvent = (stage: string | null, event: StageEvent, jobId: number | null): string | null =>
  event.job_id === jobId ? event.stage : stage;

const REVIEW_VERDICTS: Readonly<Record<string, { label: string; tone: Tone }>> = {
  ready: { label: "Ready", tone: "teal" },
  minor_fixes: { label: "Minor fixes", tone: "amber" },
  needs_work: { label: "Needs work", tone: "coral" },
};

export const reviewVerdict = (verdict: string): { label: string; tone: Tone } =>
  (Object.hasOwn(REVIEW_VERDICTS, verdict) && REVIEW_VERDICTS[verdict]) || { label: verdict, tone: "amber" };

const FINDING_AREAS: Readonly<Record<string, string>> = {
  grounding: "Facts",
  requirements: "Requirements",
  company: "Company",
  tone: "Tone",
  structure: "Structure",
  length: "Length",
};

export const findingArea = (area: string): string =>
  (Object.hasOwn(FINDING_AREAS, area) && FINDING_AREAS[area]) || area;

export const REQUIREMENT_STATUSES: ReadonlyArray<{ status: string; label: string; tone: Tone }> = [
  { status: "matched", label: "matched", tone: "teal" },
  { status: "bridged", label: "bridged", tone: "amber" },
  { status: "gap", label: "gap", tone: "coral" },
];

export const requirementStatus = (status: string) => REQUIREMENT_STATUSES.find((entry) => entry.status === status);
