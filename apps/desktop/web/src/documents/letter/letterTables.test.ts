import { describe, expect, it } from "vitest";
import type { StageEvent } from "../../lib/types";
import { findingArea, passStates, reviewVerdict, stageAfterEvent } from "./letterTables";

describe("the writing passes", () => {
  it.each([
    [null, ["waiting", "waiting", "waiting"]],
    ["drafting", ["current", "waiting", "waiting"]],
    ["reviewing", ["done", "current", "waiting"]],
    ["revising", ["done", "done", "current"]],
    ["polishing", ["waiting", "waiting", "waiting"]],
  ])("at %j are %j", (stage, states) => {
    expect(passStates(stage)).toEqual(states);
  });

  it("move on with the events of the job on screen only", () => {
    const events: StageEvent[] = [
      { job_id: 7, stage: "reviewing" },
      { job_id: 8, stage: "revising" },
      { job_id: 7, stage: "revising" },
    ];
    const seen: (string | null)[] = [];
    let stage: string | null = "drafting";
    for (const event of events) seen.push((stage = stageAfterEvent(stage, event, 7)));
    expect(seen).toEqual(["reviewing", "reviewing", "revising"]);
    expect(stageAfterEvent(null, events[0], null)).toBeNull();
  });
});

describe("review labels", () => {
  it.each([
    ["ready", "Ready", "teal"],
    ["needs_work", "Needs work", "coral"],
    ["shaky", "shaky", "amber"],
    ["constructor", "constructor", "amber"],
  ])("shows the verdict %j as %j in %s", (verdict, label, tone) => {
    expect(reviewVerdict(verdict)).toEqual({ label, tone });
  });

  it("names known areas and shows others unchanged", () => {
    expect([findingArea("grounding"), findingArea("length"), findingArea("voice")]).toEqual([
      "Facts",
      "Length",
      "voice",
    ]);
  });
});
