// A watched job search as the back end stores it: the search text (keywords,
// " @ " and a place, and for Adzuna a country code and a colon in front) and
// the name it is listed under.
import type { ProviderInfo } from "../lib/types";

export interface Country {
  code: string;
  name: string;
}

export const ADZUNA_COUNTRIES: readonly Country[] = [
  { code: "us", name: "United States" },
  { code: "gb", name: "United Kingdom" },
  { code: "in", name: "India" },
  { code: "de", name: "Germany" },
  { code: "nl", name: "Netherlands" },
  { code: "fr", name: "France" },
  { code: "at", name: "Austria" },
  { code: "be", name: "Belgium" },
  { code: "ch", name: "Switzerland" },
  { code: "es", name: "Spain" },
  { code: "it", name: "Italy" },
  { code: "pl", name: "Poland" },
  { code: "ca", name: "Canada" },
  { code: "au", name: "Australia" },
  { code: "nz", name: "New Zealand" },
  { code: "sg", name: "Singapore" },
  { code: "za", name: "South Africa" },
  { code: "br", name: "Brazil" },
  { code: "mx", name: "Mexico" },
];

export const INITIAL_COUNTRY = "in";

export const ATTRIBUTION_NOTES: Readonly<Record<string, string>> = {
  remotive: "Jobs link back to Remotive, as their terms require.",
  remoteok: "Jobs link back to Remote OK, as their terms require.",
};

const ADZUNA = "adzuna";

// "@" separates the keywords from the place in the stored search, so it is
// never part of either.
export const withoutAt = (text: string) => text.replaceAll("@", "");

// The line under the source pills: what the source covers, and the credit
// its terms ask for.
export function sourceNote(source: ProviderInfo): string {
  const note = Object.hasOwn(ATTRIBUTION_NOTES, source.id) ? ` ${ATTRIBUTION_NOTES[source.id]}` : "";
  return `${source.coverage}.${note}`;
}

// The source's example search split into the two placeholders.
export function examplePlaceholders(example: string): { keywords: string; place: string } {
  const at = example.indexOf("@");
  const before = at === -1 ? example : example.slice(0, at);
  return {
    keywords: before.replace(/^[A-Za-z]{2}:/, "").trim(),
    place: at === -1 ? "" : example.slice(at + 1).trim(),
  };
}

export interface SearchInput {
  source: ProviderInfo;
  keywords: string;
  place: string;
  country: string;
}

// The search text and name that `add_board` receives, or null when there
// is nothing to search for.
export function buildSearch({ source, keywords, place, country }: SearchInput): { slug: string; name: string } | null {
  const words = keywords.trim();
  if (words === "") return null;
  const where = source.place ? place.trim() : "";
  const adzuna = source.id === ADZUNA;
  const countryName = adzuna ? (ADZUNA_COUNTRIES.find((entry) => entry.code === country)?.name ?? "") : "";
  const slug = `${adzuna ? `${country}:` : ""}${words}${where ? ` @ ${where}` : ""}`;
  const placeText = [where, countryName].filter((part) => part !== "").join(", ");
  return { slug, name: `${source.name}: ${words}${placeText ? ` in ${placeText}` : ""}` };
}
