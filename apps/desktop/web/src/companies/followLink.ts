// The careers-page link as the follow form reads it: only https links are
// asked about, and the hint under the field says what was found.
import { SOURCE_LABELS } from "../lib/vocabulary";
import type { BoardRef } from "../lib/types";

export const LINK_PLACEHOLDER = "https://jobs.ashbyhq.com/…";

const EXAMPLES = ["jobs.ashbyhq.com/acme", "acme.wd5.myworkdayjobs.com/careers"];

export const isAskable = (link: string) => link.startsWith("https://");

export type LinkHint = { tone: "plain" | "found"; text: string };

// `detected` is the back end's answer for this very link: undefined while
// none has arrived (or the request failed), null when it is no board.
export function linkHint(link: string, detected: BoardRef | null | undefined): LinkHint {
  if (!isAskable(link)) {
    return { tone: "plain", text: `Paste the company's careers page link, e.g. ${EXAMPLES[0]} or ${EXAMPLES[1]}` };
  }
  if (detected)
    return { tone: "found", text: `Found a ${SOURCE_LABELS[detected.provider] ?? detected.provider} job board` };
  return {
    tone: "plain",
    text: "Marrowin reads Greenhouse, Lever, Ashby, Workday, SmartRecruiters, Workable, Recruitee, Personio and Teamtailor boards. This link isn't one of them yet.",
  };
}
