// Discover at the window's smallest sizes, against `marrowin serve` with a
// loopback AI provider: a new job, scored, with its detail pane open. Nothing
// in the header, the list or the pane may run out of view, and the stepper,
// Save and Skip and the fit card must stay usable.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { saveScreenshot, showScheme } from "./screenshots.mjs";
import { openSession } from "./session.mjs";

const EVALUATION = {
  summary:
    "A strong match for your platform background; the on-call load and the Go requirement are the open questions.",
  score: 82,
  gates: {
    eligibility: { verdict: "PASS", note: "EU citizen; no sponsorship needed." },
    language: { verdict: "PASS", note: "English is the working language." },
    location: { verdict: "FLAG", note: "Hybrid in Berlin, two days a week in the office." },
  },
  dimensions: {
    technical: { score: 86, rationale: "Kubernetes, Terraform and Postgres match the stack closely." },
    experience: { score: 78, rationale: "Six years of platform work against the five asked for." },
    behavioral: { score: 72, rationale: "Small teams and a written culture suit how you like to work." },
    career: { score: 80, rationale: "The staff track matches where you want to go next." },
  },
  strengths: ["Runs the same stack today", "Led an on-call rota redesign"],
  gaps: ["Little Go experience", "No payments domain work"],
  red_flags: [],
  legitimacy: { risk: "medium", signals: ["The posting is two months old"] },
  keywords: ["Kubernetes", "Terraform", "Go", "Postgres", "SRE"],
};

let session;
let server;
let page;

// Whether the element's box lies within the box of `container`.
async function inside(locator, container) {
  const [box, bounds] = [await locator.boundingBox(), await container.boundingBox()];
  return box.x >= bounds.x - 0.5 && box.x + box.width <= bounds.x + bounds.width + 0.5;
}

before(async () => {
  session = await openSession({ ai: { job_evaluation: EVALUATION } });
  ({ server, page } = session);
  await server.call("save_profile", { profile: { name: "Ada", skills: ["Kubernetes", "Terraform"] } });
  await server.call("save_ai_settings", {
    config: { provider: "ollama", model: "llama-test", base_url: session.ai.baseUrl },
  });
  const job = {
    url: "https://acme.example/jobs/1",
    company: "Acme Cloud",
    title: "Senior Platform Engineer",
    location: "Berlin, Germany",
  };
  const id = await server.call("add_job_manual", {
    job: { ...job, description: "Build and run the platform. ".repeat(20) },
  });
  await server.call("evaluate_job", { jobId: id });
  await server.call("set_status", { id, status: "new" });
});

after(() => session?.close());

describe("Discover in a small window", () => {
  for (const [width, height] of [
    [980, 640],
    [1024, 700],
  ]) {
    it(`keeps everything in view at ${width}×${height}`, async () => {
      await page.setViewportSize({ width, height });
      await page.goto(server.url);
      const article = page.locator("article");
      await page.getByRole("heading", { level: 2, name: "Senior Platform Engineer" }).waitFor();
      await article.getByText("Strong Fit").waitFor();
      const pane = article.locator("xpath=..");

      const header = page.locator("main header");
      assert.ok(await header.evaluate((bar) => bar.scrollWidth <= bar.clientWidth), "the header's controls fit");
      const remote = page.getByText("Remote only", { exact: true });
      assert.ok((await remote.boundingBox()).height <= 20, "Remote only stays on one line");
      assert.ok(
        await pane.evaluate((scroller) => scroller.scrollWidth <= scroller.clientWidth),
        "the pane never scrolls sideways",
      );

      for (const control of [
        page.getByRole("list", { name: "Application progress" }).getByTitle("Move to Hired"),
        page.getByRole("list", { name: "Application progress" }).getByTitle("Move to Offer"),
        page.getByRole("button", { name: "Save", exact: true }),
        page.getByRole("button", { name: "Skip", exact: true }),
        page.getByRole("button", { name: "Tailor resume" }),
        article.getByText("Location", { exact: true }),
        article.getByText("Career goals"),
      ]) {
        await control.scrollIntoViewIfNeeded();
        assert.ok(await inside(control, pane), `${control} lies within the pane`);
      }
      // The fit card's texts keep room for whole phrases on each line.
      const summary = article.getByText(EVALUATION.summary);
      assert.ok((await summary.boundingBox()).width >= 240, "the summary keeps a readable width");
      for (const note of Object.values(EVALUATION.gates)) {
        assert.ok((await article.getByText(note.note).boundingBox()).width >= 200, "gate notes keep a readable width");
      }

      await pane.evaluate((scroller) => scroller.scrollTo({ top: 0 }));
      await showScheme(page, "light");
      await saveScreenshot(page, `discover-${width}x${height}-light`);
      if (width === 980) {
        await showScheme(page, "dark");
        await saveScreenshot(page, `discover-${width}x${height}-dark`);
        await showScheme(page, "light");
      }
    });
  }
});
