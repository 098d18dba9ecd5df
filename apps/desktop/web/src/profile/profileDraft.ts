// The profile draft the Profile view edits, and the rules by which it is
// compared with the stored profile and its texts are read back.
import { splitLineList } from "../lib/listText";
import type { Experience, Language, Preferences, Profile } from "../lib/types";
import { fieldAt } from "./fieldLabels";

// The draft counts as changed when its JSON text differs from the stored
// profile's. Edits replace values in place and new entries are built in the
// back end's key order, so a profile read back after saving compares equal.
export function draftChanged(draft: Profile, stored: Profile | undefined): boolean {
  return stored !== undefined && JSON.stringify(draft) !== JSON.stringify(stored);
}

export const newRole = (): Experience => ({ company: "", title: "", location: "", start: "", end: "", highlights: [] });

export const withPreference = <K extends keyof Preferences>(
  draft: Profile,
  key: K,
  value: Preferences[K],
): Profile => ({ ...draft, preferences: { ...draft.preferences, [key]: value } });

// One language a line: "English, C1", or the name alone without a level.
export const languagesText = (languages: readonly Language[]): string =>
  languages.map(({ name, level }) => (level ? `${name}, ${level}` : name)).join("\n");

// Everything after a line's first comma is its level, further commas included.
export function parseLanguages(text: string): Language[] {
  return splitLineList(text).map((line) => {
    const comma = line.indexOf(",");
    if (comma === -1) return { name: line, level: "" };
    return { name: line.slice(0, comma).trim(), level: line.slice(comma + 1).trim() };
  });
}

// An empty field or one holding no valid number stores no floor.
export function salaryFloor(text: string): number | null {
  if (text.trim() === "") return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

// Pasted text shorter than this cannot describe a career; it is measured
// trimmed, as the back end does, but sent as typed.
const MIN_PASTE_LENGTH = 200;

export const pasteReadable = (text: string) => text.trim().length >= MIN_PASTE_LENGTH;

export const importTitle = (draft: Profile) =>
  draft.experience.length > 0 ? "Update from a newer resume" : "Start from your resume";

// Half of a surrogate pair, as a paste of broken text can leave it: no text
// can be stored with one, and the back end refuses the whole save.
const BROKEN_CHARACTER = /\p{Cs}/u;

function brokenTextPath(value: unknown, path: readonly string[]): string[] | null {
  if (typeof value === "string") return BROKEN_CHARACTER.test(value) ? [...path] : null;
  if (value === null || typeof value !== "object") return null;
  for (const [key, inner] of Object.entries(value)) {
    const found = brokenTextPath(inner, [...path, key]);
    if (found) return found;
  }
  return null;
}

// The label of the first field whose text can't be stored, so that the user
// is told where to look before anything is sent. Texts the view carries
// unseen came from the back end whole.
export function fieldWithBrokenText(draft: Profile): string | undefined {
  const path = brokenTextPath(draft, []);
  return path ? fieldAt(path) : undefined;
}

export const brokenTextMessage = (field: string) =>
  `The field “${field}” holds a broken character that can't be stored, such as half of an emoji. Delete it and save again.`;
