// The Documents view in a browser against `marrowin serve` and a loopback AI
// provider: from a scored job in Discover to its tailored resume and its
// three-pass cover letter, each edited beside its live preview, saved and
// exported through the scripted save dialog. Posting and AI texts carry
// markup that must stay inert text. Screenshots of both editors are kept.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  EVALUATION,
  JOB_TITLE,
  letterDraft,
  POSTING,
  PROFILE,
  REVIEW,
  REVISED_OPENING,
  TAILORING,
} from "./documentFixtures.mjs";
import { eventually } from "./eventually.mjs";
import { saveScreenshots } from "./screenshots.mjs";
import { openSession } from "./session.mjs";
import { toastsFromNow } from "./toasts.mjs";

// An answer that waits until the test releases it.
function heldAnswer(value) {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  return { answer: () => released.then(() => value), release: () => release() };
}

let session;
let ai;
let server;
let page;
let scratch;
let jobId;
let otherJobId;
const held = {
  cover_letter: heldAnswer(letterDraft("I build delivery pipelines.")),
  cover_letter_review: heldAnswer(REVIEW),
  cover_letter_revision: heldAnswer(
    letterDraft(REVISED_OPENING, { changes: ["Warmer opening"], declined: ["Adding a number the profile lacks"] }),
  ),
};

const preview = () => page.getByRole("region", { name: "Preview" });
const firstPageSource = () => preview().locator("img").first().getAttribute("src");
const picker = () => page.getByRole("combobox", { name: "Document for" });
const field = (label) => page.getByLabel(label, { exact: false });

async function pageChangedFrom(source) {
  await page.waitForFunction(
    (before) => document.querySelector('[aria-label="Preview"] img')?.getAttribute("src") !== before,
    source,
    { timeout: 30_000 },
  );
}

// The text of a PDF, read by the app's own resume import: it extracts the
// PDF's text and hands it to the AI, which here only records it.
async function pdfText(path) {
  const before = ai.requests.length;
  await server.call("import_resume", { path });
  const request = ai.requests.slice(before).find((r) => r.response_format.json_schema.name === "candidate_profile");
  const user = request.messages.find((message) => message.role === "user").content;
  return user.replace(/\u00ad|-\n/g, "").replace(/\s+/g, " ");
}

async function revealed() {
  const log = join(scratch, "opened.log");
  return existsSync(log) ? readFileSync(log, "utf8") : "";
}

async function markupStaysText() {
  const elements = await page.evaluate(
    () =>
      [...document.querySelectorAll("main img, main script, main b, main i")].filter(
        (element) => !element.closest('[aria-label="Preview"]'),
      ).length,
  );
  assert.equal(elements, 0, "no element made from a text");
  assert.equal(await preview().locator("svg, script").count(), 0, "pages are images, not markup");
  for (const source of await preview()
    .locator("img")
    .evaluateAll((images) => images.map((i) => i.src))) {
    const [kind, svg] = source.split(",");
    assert.equal(kind, "data:image/svg+xml;charset=utf-8");
    assert.doesNotMatch(decodeURIComponent(svg), /<(script|img|b|i|foreignObject)[\s>]/i, "markup typeset as text");
  }
  assert.equal(await page.evaluate(() => window.__injected), undefined);
}

// The editor and the preview from their tops, in both modes at both sizes.
const screenshots = (name) =>
  saveScreenshots(page, name, () =>
    page.evaluate(() => document.querySelectorAll("main .scroll").forEach((column) => column.scrollTo(0, 0))),
  );

before(async () => {
  session = await openSession({
    ai: {
      job_evaluation: EVALUATION,
      resume_tailoring: TAILORING,
      candidate_profile: PROFILE,
      ...Object.fromEntries(Object.entries(held).map(([schema, { answer }]) => [schema, answer])),
    },
    env: (folder) => ({ MARROWIN_TEST_SAVE_DIR: folder, MARROWIN_TEST_OPEN_LOG: join(folder, "opened.log") }),
  });
  ({ ai, server, page, scratch } = session);
  await server.call("save_profile", { profile: PROFILE });
  await server.call("save_ai_settings", {
    config: { provider: "ollama", model: "local-test", base_url: ai.baseUrl, effort: null },
  });
  jobId = await server.call("add_job_manual", {
    job: {
      url: "https://jobs.example.org/globex/7",
      company: "Globex",
      title: JOB_TITLE,
      location: "Berlin",
      description: POSTING,
    },
  });
  await server.call("set_status", { id: jobId, status: "new" });
  otherJobId = await server.call("add_job_manual", {
    job: {
      url: "https://jobs.example.org/initech/3",
      company: "Initech",
      title: "Site Reliability Engineer",
      location: "Hamburg",
    },
  });
  await server.call("set_status", { id: otherJobId, status: "saved" });
});

after(async () => {
  for (const { release } of Object.values(held)) release();
  await session?.close();
});

describe("Documents", () => {
  it("opens from the sidebar on the base resume, and asks for a job before a letter", async () => {
    await page.goto(server.url);
    await page.getByRole("button", { name: "Documents", exact: true }).click();
    await page.getByRole("tab", { name: "Resume", selected: true }).waitFor();
    assert.equal(await picker().inputValue(), "");
    assert.equal(await picker().locator("option:checked").innerText(), "Base resume");
    await preview().locator("img").first().waitFor();
    assert.equal(await page.getByRole("button", { name: "Tailor for this job" }).count(), 0);

    await page.getByRole("tab", { name: "Cover letter" }).click();
    await page.getByText("Cover letters are written for one job").waitFor();
    assert.equal(await picker().locator("option:checked").innerText(), "Choose a job…");
    assert.equal(await preview().count(), 0, "no preview without a job");
  });

  it("starts afresh when left and shown again before the fade has ended", async () => {
    await page.getByRole("tab", { name: "Cover letter", selected: true }).waitFor();
    await page.keyboard.press("Control+1");
    await page.keyboard.press("Control+3");
    await page.getByRole("tab", { name: "Resume", selected: true }).waitFor();
    assert.equal(await picker().locator("option:checked").innerText(), "Base resume");
  });

  it("takes a scored job from Discover into its resume, edits it and sees the pages follow", async () => {
    await page.getByRole("button", { name: /^Discover/ }).click();
    await page.locator("[data-id]").filter({ hasText: "Platform Engineer" }).getByRole("button").click();
    await page.getByRole("button", { name: "Score this job" }).click();
    await page.getByRole("button", { name: "Tailor resume" }).click();

    await page.getByRole("tab", { name: "Resume", selected: true }).waitFor();
    assert.equal(await picker().inputValue(), String(jobId));
    // The picker's list read while the job was new lacks it until the list is read again.
    await picker()
      .locator("option:checked")
      .filter({ hasText: `${JOB_TITLE} at Globex` })
      .waitFor({ state: "attached" });
    const acme = page.getByRole("region", { name: "Senior Engineer, Acme" });
    await acme.getByRole("textbox", { name: "Bullet 1" }).waitFor();
    await preview().locator("img").first().waitFor();

    const before = await firstPageSource();
    await acme.getByRole("textbox", { name: "Bullet 2" }).fill("Led the incident review practice for every team");
    await pageChangedFrom(before);
    await page.getByText("Every fact traces back to your profile.").waitFor();
  });

  it("tailors the resume and takes the chosen suggestions", async () => {
    await page.getByRole("button", { name: "Tailor for this job" }).click();
    await page.getByText("3 bullets reworded, reordered for this job").waitFor();
    await page.getByText("Led with delivery work; the posting asks for <i>Kubernetes</i>.", { exact: true }).waitFor();
    const acme = page.getByRole("region", { name: "Senior Engineer, Acme" });
    const heldBack = acme.locator('[data-suggestion="held"]');
    assert.equal(await heldBack.count(), 1);
    assert.match(await heldBack.innerText(), /^Wrote the internal style guide for Go services\n/);
    assert.equal(
      await page.getByRole("button", { name: "Save", exact: true }).isDisabled(),
      true,
      "no saving while reviewing",
    );

    const before = await firstPageSource();
    await acme.getByRole("button", { name: "Use original" }).first().click();
    await acme.getByRole("button", { name: "Use suggestion" }).click();
    await acme.getByRole("button", { name: "Add back" }).click();
    await pageChangedFrom(before);
    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Use these changes" }).click();
    await toasts.getByText("Changes applied. Save or export when you're ready.").waitFor();

    const bullets = await page
      .getByRole("region", { name: "Senior Engineer, Acme" })
      .getByRole("textbox")
      .evaluateAll((fields) => fields.map((f) => f.value));
    assert.deepEqual(bullets, [
      "Built the Kubernetes deployment pipeline that every team ships with",
      "Led the incident review practice <script>window.__injected = 3</script>",
      "Wrote the internal style guide for Go services",
      "Mentored new engineers through their first on-call week",
    ]);
    assert.equal(
      await field("Summary").inputValue(),
      "Platform engineer who builds reliable delivery pipelines <b>and calm on-call rotations</b>.",
    );
    await markupStaysText();
  });

  it("exports the edited resume through the save dialog and shows the file", async () => {
    const acme = page.getByRole("region", { name: "Senior Engineer, Acme" });
    const before = await firstPageSource();
    await acme.getByRole("textbox", { name: "Bullet 4" }).fill("Mentored new engineers and kept the pager calm");
    await pageChangedFrom(before);

    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Export PDF" }).click();
    await toasts.getByText("Resume exported").waitFor();
    const path = join(scratch, "Ada Lovelace - Globex.pdf");
    assert.equal(readFileSync(path).subarray(0, 5).toString(), "%PDF-");
    await toasts.getByRole("button", { name: "Show file" }).click();
    await eventually(async () =>
      assert.match(await revealed(), new RegExp(`reveal ${path.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}`)),
    );
    await page.getByText("How a tracking system reads it").waitFor();
    await page.getByText(/^Saved /).waitFor();

    const text = await pdfText(path);
    assert.match(text, /Mentored new engineers and kept the pager calm/);
    assert.match(text, /Built the Kubernetes deployment pipeline that every team ships with/);
    await screenshots("documents-resume");
  });

  it("writes the job's cover letter in three passes, showing each as it runs", async () => {
    await page.getByRole("button", { name: /^Discover/ }).click();
    await page.getByRole("tab", { name: "All" }).click();
    await page.locator("[data-id]").filter({ hasText: "Platform Engineer" }).getByRole("button").click();
    await page.getByRole("button", { name: "Cover letter", exact: true }).click();

    await page.getByRole("tab", { name: "Cover letter", selected: true }).waitFor();
    assert.equal(await picker().inputValue(), String(jobId));
    // A kind or job picked inside the view is not kept: coming back shows what Discover asked for.
    await page.getByRole("tab", { name: "Resume" }).click();
    await picker().selectOption("");
    await page.getByRole("button", { name: /^Discover/ }).click();
    await page.getByRole("heading", { level: 1, name: "Discover" }).waitFor();
    await page.getByRole("button", { name: "Documents", exact: true }).click();
    await page.getByRole("tab", { name: "Cover letter", selected: true }).waitFor();
    assert.equal(await picker().inputValue(), String(jobId));
    await page
      .getByText(`For ${JOB_TITLE} at Globex. Written in three passes, using only facts from your profile.`)
      .waitFor();
    await page.getByRole("button", { name: "Start from a blank letter" }).waitFor();
    await preview().locator("img").first().waitFor();

    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Write cover letter" }).click();
    await page.getByRole("heading", { name: "Writing your cover letter" }).waitFor();
    const pass = (stage, state) => page.locator(`[data-stage="${stage}"][data-state="${state}"]`);
    await pass("drafting", "current").getByText("Drafting…").waitFor();
    // With another job picked meanwhile the writing screen still names the
    // job being written, and follows its passes.
    await picker().selectOption(String(otherJobId));
    await page
      .getByText(`For ${JOB_TITLE} at Globex. Written in three passes, using only facts from your profile.`)
      .waitFor();
    await screenshots("documents-writing");
    held.cover_letter.release();
    await pass("reviewing", "current").waitFor();
    await picker().selectOption(String(jobId));
    held.cover_letter_review.release();
    await pass("revising", "current").waitFor();
    await pass("drafting", "done").waitFor();
    await pass("reviewing", "done").waitFor();
    held.cover_letter_revision.release();

    await toasts.getByText("Cover letter written and saved").waitFor();
    await page.getByRole("heading", { name: "What the reviewer said" }).waitFor();
    await page.getByText("Minor fixes", { exact: true }).waitFor();
    await page.getByText("Solid, but <b>warm up</b> the opening.", { exact: true }).waitFor();
    await page.getByText("Warmer opening", { exact: true }).waitFor();
    await page.getByText("Adding a number the profile lacks", { exact: true }).waitFor();
    await page.getByRole("button", { name: "Show all 3 review notes" }).click();
    await page.getByRole("button", { name: "Hide all 3 review notes" }).waitFor();
    await page.getByText("<i>Check</i> every claim.", { exact: true }).waitFor();
    for (const chip of ["2 matched", "1 gap"]) await page.getByText(chip, { exact: true }).waitFor();
    assert.equal(await page.getByText(/bridged$/).count(), 0);
    await page.getByText("Acme <b>pipeline</b>", { exact: true }).waitFor();
    assert.equal(await field("Opening").inputValue(), REVISED_OPENING);
    await page.getByText(/^\d+ words$/).waitFor();
    await markupStaysText();
  });

  it("saves an edited letter, keeps it across a reload and exports it", async () => {
    await field("Subject").fill("Platform engineering for the Globex delivery team");
    const saved = await toastsFromNow(page);
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await saved.getByText("Saved cover letter for Globex").waitFor();
    await screenshots("documents-letter");

    await page.reload();
    await page.getByRole("button", { name: "Documents", exact: true }).click();
    await page.getByRole("tab", { name: "Cover letter" }).click();
    await picker().selectOption(String(jobId));
    await page.getByRole("heading", { name: "What the reviewer said" }).waitFor();
    assert.equal(await field("Subject").inputValue(), "Platform engineering for the Globex delivery team");
    assert.equal(await picker().locator("option", { hasText: "Choose a job…" }).count(), 0);
    await preview().locator("img").first().waitFor();

    const exported = await toastsFromNow(page);
    await page.getByRole("button", { name: "Export PDF" }).click();
    await exported.getByText("Cover letter exported").waitFor();
    const path = join(scratch, "Ada Lovelace - Cover letter - Globex.pdf");
    assert.equal(readFileSync(path).subarray(0, 5).toString(), "%PDF-");
    assert.match(await pdfText(path), /Platform engineering for the Globex delivery team/);
    await markupStaysText();
  });

  it("keeps the job picker readable beside the letter's controls in the smallest window", async () => {
    await page.setViewportSize({ width: 980, height: 640 });
    await page.getByRole("button", { name: "Write again" }).waitFor();
    const header = page.locator("main header");
    assert.ok(await header.evaluate((bar) => bar.scrollWidth <= bar.clientWidth), "the header's controls fit");
    assert.ok((await picker().boundingBox()).width >= 180, "the picker shows more than a few letters of the job");
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  it("names each of the letter's header buttons in a tooltip of its own, also where it shows its icon alone", async () => {
    for (const [width, iconAlone] of [
      [1280, false],
      [1279, true],
    ]) {
      await page.setViewportSize({ width, height: 800 });
      for (const name of ["Write again", "Save", "Export PDF"]) {
        const button = page.locator("main header").getByRole("button", { name, exact: true });
        assert.equal((await button.boundingBox()).width <= 32, iconAlone, `${name}'s label at ${width} px`);
        assert.equal(await button.getAttribute("title"), name, `${name}'s tooltip at ${width} px`);
      }
    }
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  it("opens a resume saved before a role changed in the profile with the profile's title and dates, ready to export", async () => {
    const { doc } = await server.call("resume_load", { jobId: null });
    await server.call("resume_save", { jobId: null, doc, template: "clean" });
    const [acme, ...rest] = PROFILE.experience;
    await server.call("save_profile", {
      profile: { ...PROFILE, experience: [{ ...acme, title: "Staff Engineer", start: "2020" }, ...rest] },
    });

    await page.getByRole("button", { name: /^Discover/ }).click();
    await page.getByRole("button", { name: "Documents", exact: true }).click();
    await page.getByRole("tab", { name: "Resume" }).click();
    await picker().selectOption("");
    const role = page.getByRole("region", { name: "Staff Engineer, Acme" });
    await role.getByText("2020 – 2025").waitFor();
    await page.getByText("Every fact traces back to your profile.").waitFor();
    // The button is enabled once the check's answer has been drawn, which a
    // loaded machine may show a frame after the text.
    const exportPdf = page.getByRole("button", { name: "Export PDF", disabled: false });
    await exportPdf.waitFor();
    assert.equal(await exportPdf.isDisabled(), false);
  });
});
