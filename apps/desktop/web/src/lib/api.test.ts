import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ResumeDoc } from "./types";

const sent: Array<{ command: string; args: Record<string, unknown> }> = [];

vi.mock("./bridge", () => ({
  invoke: vi.fn(async (command: string, args: Record<string, unknown>) => {
    sent.push({ command, args });
    return null;
  }),
}));

const { api, errorText } = await import("./api");
const { CommandError } = await vi.importActual<typeof import("./bridge")>("./bridge");

describe("api argument objects", () => {
  beforeEach(() => {
    sent.length = 0;
  });

  const doc = { name: "Ada" } as ResumeDoc;
  it.each([
    ["no arguments send an empty object", () => api.pipelineCounts(), "pipeline_counts", {}],
    ["an unset note is left out", () => api.setStatus(4, "applied"), "set_status", { id: 4, status: "applied" }],
    [
      "an import from a file sends only the path",
      () => api.importResume({ path: "/r.pdf" }),
      "import_resume",
      { path: "/r.pdf" },
    ],
    [
      "an import of pasted text sends only the text",
      () => api.importResume({ text: "cv" }),
      "import_resume",
      { text: "cv" },
    ],
    [
      "an untyped key is left out",
      () => api.saveAiSettings({ provider: "openai", model: "m", base_url: null, effort: null }),
      "save_ai_settings",
      { config: { provider: "openai", model: "m", base_url: null, effort: null } },
    ],
    ["the base resume sends a null job", () => api.resumeLoad(null), "resume_load", { jobId: null }],
    [
      "export requests carry job_id inside req",
      () => api.resumeExport(null, doc, "clean", "/tmp/a.pdf"),
      "resume_export",
      { req: { job_id: null, doc, template: "clean", path: "/tmp/a.pdf" } },
    ],
    [
      "camelCase keys stay camelCase",
      () => api.saveAdzunaKey("id", "key"),
      "save_adzuna_key",
      { appId: "id", appKey: "key" },
    ],
  ] as const)("%s", async (_name, run, command, args) => {
    await run();
    expect(sent).toEqual([{ command, args }]);
  });
});

describe("errorText", () => {
  it.each([
    ["Couldn't save the key to the system keychain: locked", "Couldn't save the key to the system keychain: locked"],
    [new Error("network down"), "network down"],
    [new CommandError("job 7 not found"), "job 7 not found"],
    [undefined, "Something went wrong."],
    [null, "Something went wrong."],
    [{ message: "not an Error" }, "Something went wrong."],
  ])("of %j", (failure, text) => {
    expect(errorText(failure)).toBe(text);
  });
});
