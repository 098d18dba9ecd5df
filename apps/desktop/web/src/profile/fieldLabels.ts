// The label each field of the Profile view is shown under, by the key it
// edits, so that a message about a field names it as the user sees it.
import type { Experience, Preferences, Profile } from "../lib/types";

type Labels<Key extends string> = Readonly<Record<Key, string>>;

// The profile's own keys that the view shows; `links` and `education` are
// carried unseen, roles and preferences have tables of their own.
export const PROFILE_LABELS: Labels<Exclude<keyof Profile, "links" | "education" | "experience" | "preferences">> = {
  name: "Name",
  email: "Email",
  headline: "Headline",
  location: "Location",
  summary: "Summary",
  skills: "Skills",
  languages: "Languages",
};

// A role's location is carried unseen.
export const ROLE_LABELS: Labels<Exclude<keyof Experience, "location">> = {
  title: "Title",
  company: "Company",
  start: "Start",
  end: "End",
  highlights: "What you did",
};

export const PREFERENCE_LABELS: Labels<keyof Preferences> = {
  target_roles: "Target roles",
  locations: "Locations",
  work_authorization: "Work authorization",
  salary_floor: "Minimum salary",
  salary_currency: "Currency",
  remote_ok: "Open to remote",
  relocation_ok: "Open to relocating",
  needs_sponsorship: "Need visa sponsorship",
  career_goals: "Career goals",
  deal_breakers: "Deal-breakers",
  energizing: "Work that energizes you",
  draining: "Work that drains you",
};

const labelIn = (labels: Labels<string>, key: string | undefined): string | undefined =>
  key !== undefined && Object.hasOwn(labels, key) ? labels[key] : undefined;

// The field that shows the value at `path` in the profile (its keys and list
// positions from the outside in), or nothing for a value the view carries
// unseen.
export function fieldAt(path: readonly string[]): string | undefined {
  const [top, second, third] = path;
  if (top === "experience") return labelIn(ROLE_LABELS, third);
  if (top === "preferences") return labelIn(PREFERENCE_LABELS, second);
  return labelIn(PROFILE_LABELS, top);
}
