import { describe, expect, it } from "vitest";
import type { ProviderInfo } from "../lib/types";
import { buildSearch, examplePlaceholders, sourceNote, withoutAt } from "./jobSearch";

const source = (id: string, name: string, place: boolean, coverage = "Somewhere"): ProviderInfo => ({
  id,
  name,
  kind: "search",
  example: "",
  coverage,
  place,
  needs_key: null,
});
const REMOTIVE = source("remotive", "Remotive", false, "Remote roles worldwide");
const ADZUNA = source("adzuna", "Adzuna", true);
const ARBEITSAGENTUR = source("arbeitsagentur", "Arbeitsagentur", true);

describe("buildSearch", () => {
  it.each([
    [REMOTIVE, "designer", "", "in", "designer", "Remotive: designer"],
    [REMOTIVE, "  designer ", "Berlin", "in", "designer", "Remotive: designer"],
    [ADZUNA, "data analyst", "", "de", "de:data analyst", "Adzuna: data analyst in Germany"],
    [
      ADZUNA,
      "backend engineer",
      " Bengaluru ",
      "in",
      "in:backend engineer @ Bengaluru",
      "Adzuna: backend engineer in Bengaluru, India",
    ],
    [
      ARBEITSAGENTUR,
      "Softwareentwickler",
      "Berlin",
      "in",
      "Softwareentwickler @ Berlin",
      "Arbeitsagentur: Softwareentwickler in Berlin",
    ],
    [ARBEITSAGENTUR, "Softwareentwickler", "  ", "in", "Softwareentwickler", "Arbeitsagentur: Softwareentwickler"],
  ])("%o with %j, %j and %s", (src, keywords, place, country, slug, name) => {
    expect(buildSearch({ source: src, keywords, place, country })).toEqual({ slug, name });
  });

  it("builds nothing from blank keywords", () => {
    expect(buildSearch({ source: REMOTIVE, keywords: "   ", place: "", country: "in" })).toBeNull();
  });
});

describe("the search form's texts", () => {
  it.each([
    ["in:backend engineer @ Bengaluru", "backend engineer", "Bengaluru"],
    ["Softwareentwickler @ Berlin", "Softwareentwickler", "Berlin"],
    ["python", "python", ""],
  ])("the example %j gives the placeholders %j and %j", (example, keywords, place) => {
    expect(examplePlaceholders(example)).toEqual({ keywords, place });
  });

  it("drops every @ from typed or pasted text", () => {
    expect(withoutAt("a@b @ c@")).toBe("ab  c");
  });

  it("credits the sources whose terms ask for it", () => {
    expect(sourceNote(REMOTIVE)).toBe("Remote roles worldwide. Jobs link back to Remotive, as their terms require.");
    expect(sourceNote(ADZUNA)).toBe("Somewhere.");
  });
});
