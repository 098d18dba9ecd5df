// The contract between the page's declared types (src/lib/types.ts) and the
// back end's records, checked on real answers. Every operation of the
// command client is called through the page's own bridge against
// `marrowin serve`, as a browser showing the page would call it, and every
// answer, with the events the page listens to, is then compiled by the
// page's compiler as a literal of the type the client declares for it. A
// field renamed, added or dropped on one side only fails the check: a
// declared field an answer lacks is missing, and an answered field the
// types do not declare is an excess property. A client operation that this
// test does not call fails it too.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, expect, inject, it, vi } from "vitest";
import { api } from "../src/lib/api";
import { listen } from "../src/lib/shell";
import type { ManualJob, Profile } from "../src/lib/types";

declare module "vitest" {
  export interface ProvidedContext {
    contract: { url: string; aiBaseUrl: string; scratch: string; profile: Profile; job: ManualJob };
  }
}

const { url, aiBaseUrl, scratch, profile, job } = inject("contract");
const origin = new URL(url).origin;
const pageDir = fileURLToPath(new URL("..", import.meta.url));

// The bridge's serve transport, given the page's address and a fetch that
// sends its requests where and as a browser on that page would.
let serving = true;
let eventsOpen: () => void = () => {};
const eventStreamOpen = new Promise<void>((resolve) => (eventsOpen = resolve));
const realFetch = globalThis.fetch;

async function pageFetch(path: string, init: RequestInit = {}): Promise<Response> {
  // Once the test is done the event stream is refused, which ends its loop.
  if (!serving) return new Response(null, { status: 410 });
  const headers = { ...(init.headers as Record<string, string>), Origin: origin };
  const response = await realFetch(new URL(path, origin), { ...init, headers });
  if (path === "/bridge/events") eventsOpen();
  return response;
}

beforeAll(() => {
  vi.stubGlobal("window", { location: { href: url }, history: { state: null, replaceState: () => {} } });
  vi.stubGlobal("fetch", pageFetch);
});
afterAll(() => {
  serving = false;
  vi.unstubAllGlobals();
});

type Api = typeof api;
type Answer<K extends keyof Api> = Awaited<ReturnType<Api[K]>>;

const answers: Partial<Record<keyof Api, unknown[]>> = {};
const events: Record<"scan" | "letter", unknown[]> = { scan: [], letter: [] };

// Calls one operation of the client and keeps its answer.
async function call<K extends keyof Api>(operation: K, ...args: Parameters<Api[K]>): Promise<Answer<K>> {
  const run = api[operation] as (...given: Parameters<Api[K]>) => Promise<Answer<K>>;
  const answer = await run(...args);
  const kept: unknown[] = answers[operation] ?? [];
  answers[operation] = [...kept, answer];
  return answer;
}

// A pasted resume: the profile's own texts, a few paragraphs long.
const resumeText = (from: Profile) =>
  [from.name, from.headline, from.summary, ...from.experience.flatMap((role) => [role.title, ...role.highlights])].join(
    "\n\n",
  );

async function callEveryCommand(): Promise<void> {
  const stops = await Promise.all([
    listen("scan://progress", (payload) => events.scan.push(payload)),
    listen("letter://progress", (payload) => events.letter.push(payload)),
  ]);
  await eventStreamOpen;

  await call("providers");
  await call("seedBoards");
  await call("tokenUsage");
  await call("saveAdzunaKey", "contract1", "contract2key");
  await call("sourceKeyStatus");
  await call("deleteAdzunaKey");
  await call("getAiSettings");
  await call("saveAiSettings", { provider: "openai", model: "gpt-test", base_url: aiBaseUrl, effort: null }, "sk-test");
  await call("getAiSettings");

  await call("saveProfile", profile);
  await call("getProfile");
  await call("importResume", { text: resumeText(profile) });

  const board = await call("detectBoard", "https://boards.greenhouse.io/acme");
  expect(board).not.toBeNull();
  const boardId = await call("addBoard", board?.provider ?? "", board?.slug ?? "", "Acme");
  await call("setBoardEnabled", boardId, true);
  await call("scanAll");
  await call("listBoards");

  const id = await call("addJobManual", job);
  await call("listJobs", { statuses: ["new", "saved"], query: "Globex", remote_only: false, limit: 10 });
  await call("setStatus", id, "saved", "Referred by a friend");
  await call("setStarred", id, true);
  await call("setNotes", id, "Ask about the on-call rotation");
  await call("pipelineCounts");
  await call("evaluateJob", id);
  await call("latestEvaluation", id);
  await call("getJob", id);
  await call("listJobs", { limit: 10 });
  await call("tokenUsage");

  await call("resumeLoad", null);
  const resume = await call("resumeLoad", id);
  await call("resumeRender", resume.doc, resume.template);
  await call("resumeTailor", id);
  await call("resumeSave", id, resume.doc, resume.template);
  await call("resumeAts", id, resume.doc, resume.template);
  await call("resumeExport", id, resume.doc, resume.template, join(scratch, "resume.pdf"));

  await call("letterLoad", id);
  const letter = await call("letterWrite", id);
  await call("letterRender", id, letter.doc, letter.template);
  await call("letterSave", id, letter.doc, letter.template);
  await call("letterExport", id, letter.doc, letter.template, join(scratch, "letter.pdf"));
  await call("letterLoad", id);

  await call("removeBoard", boardId);
  await call("deleteApiKey", "openai");
  for (const stop of stops) stop();
}

// The answers as a module of typed literals, in a folder of its own.
function answersModule(): string {
  const module = (path: string) => JSON.stringify(join(pageDir, path));
  const literal = (value: unknown) => JSON.stringify(value, null, 1);
  return `import type { api } from ${module("src/lib/api")};
import type { ScanProgress, StageEvent } from ${module("src/lib/types")};

type Api = typeof api;
export const answers: { [K in keyof Api]: Awaited<ReturnType<Api[K]>>[] } = ${literal(answers)};
export const scanProgress: ScanProgress[] = ${literal(events.scan)};
export const letterProgress: StageEvent[] = ${literal(events.letter)};
`;
}

// What the page's compiler says of that module: nothing when it compiles.
function compilerComplaints(source: string): string {
  const dir = mkdtempSync(join(tmpdir(), "marrowin-contract-"));
  const file = join(dir, "answers.ts");
  writeFileSync(file, source);
  const options = ["--noEmit", "--strict", "--skipLibCheck", "--target", "es2022", "--module", "esnext"];
  options.push("--moduleResolution", "bundler", "--lib", "es2023,dom,dom.iterable", "--types", "");
  try {
    execFileSync(join(pageDir, "node_modules/.bin/tsc"), [...options, file], {
      cwd: dir,
      encoding: "utf8",
      stdio: "pipe",
    });
    return "";
  } catch (failure) {
    const { stdout = "", stderr = "" } = failure as { stdout?: string; stderr?: string };
    return `${stdout}${stderr}`.replaceAll(file, "answers.ts") || String(failure);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

it("answers every command the page uses, and each event it listens to, as the page's types declare", async () => {
  await callEveryCommand();
  expect(events.scan.length).toBeGreaterThan(0);
  expect(events.letter.length).toBeGreaterThan(0);
  expect(compilerComplaints(answersModule())).toBe("");
});
