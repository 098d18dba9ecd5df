import { describe, expect, it } from "vitest";
import type { AiSettings, BoardRow, Profile } from "../lib/types";
import { setupSteps } from "./setupSteps";

const profile = (extra: Partial<Profile>) => ({ experience: [], skills: [], summary: "", ...extra }) as Profile;
const board = { id: 1, provider: "greenhouse", slug: "acme", company: "Acme", enabled: false } as BoardRow;
const done = (data: Parameters<typeof setupSteps>[0]) => setupSteps(data).map((step) => step.done);

describe("setupSteps", () => {
  it("counts nothing done before the data arrives", () => {
    expect(done({ boards: undefined, profile: undefined, aiSettings: undefined })).toEqual([false, false, false]);
  });

  it("counts a switched-off board, one skill and a stored configuration without a key", () => {
    const aiSettings = {
      config: { provider: "ollama", model: "m", base_url: null, effort: null },
      keys: [],
    } as AiSettings;
    expect(done({ boards: [board], profile: profile({ skills: ["Go"] }), aiSettings })).toEqual([true, true, true]);
  });

  it("does not count a profile with a summary only", () => {
    expect(
      done({ boards: [], profile: profile({ summary: "Engineer" }), aiSettings: { config: null, keys: [] } }),
    ).toEqual([false, false, false]);
  });
});
