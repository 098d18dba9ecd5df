// The fit display drawn to static markup: what each band and evaluation
// shows, and that AI output arrives as escaped text.
import { createElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import type { Evaluation } from "../lib/types";
import { EvaluationPanel, GateTile } from "./EvaluationPanel";
import { FitBadge } from "./FitBadge";
import { ScoreRing } from "./ScoreRing";

const gate = { verdict: "PASS" as const, note: "" };
const dimension = { score: 70, rationale: "Fine." };

function evaluation(overrides: Partial<Evaluation> = {}): Evaluation {
  return {
    summary: "A good match.",
    gates: { eligibility: gate, language: gate, location: gate },
    dimensions: { technical: dimension, experience: dimension, behavioral: dimension, career: dimension },
    strengths: [],
    gaps: [],
    red_flags: [],
    legitimacy: { risk: "low", signals: [] },
    keywords: [],
    ...overrides,
  };
}

const panel = (value: Evaluation) =>
  renderToStaticMarkup(
    createElement(EvaluationPanel, { evaluation: value, score: 81, band: "Strong Fit", model: "m-1" }),
  );

describe("FitBadge", () => {
  it("draws nothing for a job never scored, a dash for an ineligible one and the rounded score otherwise", () => {
    expect(renderToStaticMarkup(createElement(FitBadge, { score: null, band: null }))).toBe("");
    expect(renderToStaticMarkup(createElement(FitBadge, { score: null, band: "Ineligible" }))).toMatch(
      /data-band="ineligible".*>—</,
    );
    expect(renderToStaticMarkup(createElement(FitBadge, { score: 72.5, band: "Poor Fit" }))).toMatch(
      /title="Poor Fit" data-band="weak".*>73</,
    );
  });
});

describe("ScoreRing", () => {
  it("shows only the word for an ineligible job, and Not scored without a band", () => {
    const ineligible = renderToStaticMarkup(createElement(ScoreRing, { score: null, band: "Ineligible" }));
    expect(ineligible).toContain(">Ineligible<");
    expect(ineligible).not.toContain("—");
    const unscored = renderToStaticMarkup(createElement(ScoreRing, { score: null, band: null, size: 88 }));
    expect(unscored).toContain(">—<");
    expect(unscored).toContain(">Not scored<");
  });

  it("gives each ring a gradient of its own", () => {
    const two = renderToStaticMarkup(
      createElement(
        "div",
        null,
        createElement(ScoreRing, { score: 50, band: "Good Fit" }),
        createElement(ScoreRing, { score: 60, band: "Good Fit" }),
      ),
    );
    const ids = [...two.matchAll(/<linearGradient id="([^"]+)"/g)].map((match) => match[1]);
    expect(ids).toHaveLength(2);
    expect(ids[0]).not.toBe(ids[1]);
    expect(two).toContain(`url(#${ids[0]})`);
  });
});

describe("EvaluationPanel", () => {
  it("says None noted. for empty lists and leaves out the warning box and keywords", () => {
    const html = panel(evaluation({ legitimacy: { risk: "low", signals: ["reposted twice"] } }));
    expect(html.match(/None noted\./g)).toHaveLength(2);
    expect(html).not.toContain("reposted twice");
    expect(html).not.toContain("Keywords this posting screens for");
    expect(html).toContain("Scored by m-1 against your profile");
  });

  it("heads the warning box by risk and lists signals before red flags", () => {
    const low = panel(evaluation({ red_flags: ["no salary"], legitimacy: { risk: "low", signals: ["reposted"] } }));
    expect(low).toContain("Worth checking before you apply");
    expect(low.indexOf("reposted")).toBeLessThan(low.indexOf("no salary"));
    const high = panel(evaluation({ legitimacy: { risk: "high", signals: [] } }));
    expect(high).toContain("This may be a ghost job");
    expect(high).toContain("None noted.");
  });

  it("renders AI text as text, never as markup", () => {
    const html = panel(evaluation({ summary: "<img src=x onerror=alert(1)>", keywords: ["<b>Go</b>"] }));
    expect(html).not.toContain("<img");
    expect(html).toContain("&lt;img src=x onerror=alert(1)&gt;");
    expect(html).toContain("&lt;b&gt;Go&lt;/b&gt;");
  });
});

describe("GateTile", () => {
  it("has a tooltip and a note line only when the note is not empty", () => {
    const bare = renderToStaticMarkup(createElement(GateTile, { name: "language", verdict: "FLAG", note: "" }));
    expect(bare).not.toContain("title=");
    expect(bare).toContain(">Check<");
    const noted = renderToStaticMarkup(
      createElement(GateTile, { name: "location", verdict: "FAIL", note: "Onsite only" }),
    );
    expect(noted).toContain('title="Onsite only"');
    expect(noted).toContain(">Blocker<");
  });
});
