// The profile draft the Profile view edits, and the rules by which it is
// compared with the stored profile and its texts are read back.
import { splitLineList } from "../lib/listText";
import type { Experience, Language, Preferences, Profile } from "../lib/types";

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
