// The display vocabulary that several views share: status and source labels,
// the status groups, and the fit-band keys that colour scores.
import type { Status } from "./types";

export const STATUS_LABELS: Record<Status, string> = {
  new: "New",
  saved: "Saved",
  evaluated: "Evaluated",
  applied: "Applied",
  responded: "Responded",
  assessment: "Assessment",
  interview: "Interview",
  offer: "Offer",
  hired: "Hired",
  rejected: "Rejected",
  discarded: "Discarded",
  skip: "Skipped",
};

export const STEPPER_STATUSES: readonly Status[] = [
  "saved",
  "evaluated",
  "applied",
  "responded",
  "interview",
  "offer",
  "hired",
];

export const CLOSED_STATUSES: readonly Status[] = ["rejected", "discarded", "skip"];

export const SOURCE_LABELS: Readonly<Record<string, string>> = {
  greenhouse: "Greenhouse",
  lever: "Lever",
  lever_eu: "Lever",
  ashby: "Ashby",
  workday: "Workday",
  smartrecruiters: "SmartRecruiters",
  workable: "Workable",
  recruitee: "Recruitee",
  personio: "Personio",
  teamtailor: "Teamtailor",
  remotive: "Remotive",
  himalayas: "Himalayas",
  remoteok: "Remote OK",
  hackernews: "Hacker News",
  adzuna: "Adzuna",
  arbeitsagentur: "Arbeitsagentur",
  platsbanken: "Platsbanken",
  jobnet: "Jobnet",
  manual: "Added by you",
};

export type BandKey = "strong" | "good" | "moderate" | "weak" | "ineligible" | "none";

const BAND_KEYS: Readonly<Record<string, BandKey>> = {
  "Strong Fit": "strong",
  "Good Fit": "good",
  "Moderate Fit": "moderate",
  "Weak Fit": "weak",
  "Poor Fit": "weak",
  Ineligible: "ineligible",
};

export function bandKey(band: string | null | undefined): BandKey {
  return (band != null && Object.hasOwn(BAND_KEYS, band) && BAND_KEYS[band]) || "none";
}
