// The user's choices on a tailoring proposal and the document they make.
// A bullet is named by its role's position in the proposal and its own
// position in that role, "0-2" for the first role's third bullet.
import type { ResumeDoc, TailorResult, TailoredBullet } from "../../lib/types";
import { hasBlock } from "../findings";

export interface TailoringChoices {
  rejected: ReadonlySet<string>;
  // Per role position, the omitted bullets added back, in the order chosen.
  restored: ReadonlyMap<number, readonly number[]>;
  useSummary: boolean;
}

export const initialChoices = (): TailoringChoices => ({ rejected: new Set(), restored: new Map(), useSummary: true });

export const bulletKey = (role: number, bullet: number): string => `${role}-${bullet}`;

export function toggleRejected(choices: TailoringChoices, key: string): TailoringChoices {
  const rejected = new Set(choices.rejected);
  if (!rejected.delete(key)) rejected.add(key);
  return { ...choices, rejected };
}

export function toggleRestored(choices: TailoringChoices, role: number, index: number): TailoringChoices {
  const current = choices.restored.get(role) ?? [];
  const next = current.includes(index) ? current.filter((i) => i !== index) : [...current, index];
  return { ...choices, restored: new Map(choices.restored).set(role, next) };
}

function chosenBullet(bullet: TailoredBullet, key: string, rejected: ReadonlySet<string>): string {
  return hasBlock(bullet.issues) || rejected.has(key) ? bullet.original : bullet.proposed;
}

export function mergeTailoring(proposal: TailorResult, choices: TailoringChoices): ResumeDoc {
  const useProposedSummary =
    choices.useSummary && proposal.summary_proposed !== "" && !hasBlock(proposal.summary_issues);
  return {
    ...proposal.doc,
    summary: useProposedSummary ? proposal.summary_proposed : proposal.summary_original,
    experience: proposal.doc.experience.map((role, r) => {
      const tailored = proposal.roles[r];
      if (!tailored) return role;
      const chosen = tailored.bullets.map((bullet, n) => chosenBullet(bullet, bulletKey(r, n), choices.rejected));
      const addedBack = (choices.restored.get(r) ?? [])
        .map((index) => tailored.omitted.find(([at]) => at === index)?.[1] ?? "")
        .filter((text) => text !== "");
      return { ...role, bullets: [...chosen, ...addedBack] };
    }),
  };
}

// Bullets whose suggestion differs from the original in any character.
export const rewordedCount = (proposal: TailorResult): number =>
  proposal.roles.flatMap((role) => role.bullets).filter((bullet) => bullet.proposed !== bullet.original).length;
