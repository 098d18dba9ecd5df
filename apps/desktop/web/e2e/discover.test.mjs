// Discover in a browser against `marrowin serve`: the first-run checklist,
// jobs landing in the list, a job opened, starred, annotated and moved by
// key and by click with the sidebar counts following, and a posting's
// markup shown as inert text. Screenshots of both colour modes are kept.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { saveInBothSchemes } from "./screenshots.mjs";
import { openSession } from "./session.mjs";
import { toastsFromNow } from "./toasts.mjs";

const HOSTILE_DESCRIPTION =
  'Line one\n<img src="x" onerror="window.__injected = 1"><script>window.__injected = 2</script><b>bold?</b>\n  indented';

const SEEDED = [
  { company: "Acme", title: "Platform Engineer", description: "Build the platform.\nOn call one week in six." },
  { company: "Globex", title: "Data Engineer", description: HOSTILE_DESCRIPTION },
  { company: "Initech", title: "Site Reliability Engineer", description: "" },
];

const ACME_BOARD = [
  {
    id: 101,
    title: "Backend Engineer",
    absolute_url: "https://boards.greenhouse.io/acme/jobs/101",
    location: { name: "Remote - Europe" },
    content: "&lt;p&gt;Build and run APIs.&lt;/p&gt;",
    first_published: "2026-03-01T09:30:00-05:00",
  },
  {
    id: 102,
    title: "Data Analyst",
    absolute_url: "https://boards.greenhouse.io/acme/jobs/102",
    location: { name: "Berlin" },
    content: "<p>SQL</p>",
    updated_at: "2026-02-01T10:00:00Z",
  },
];

let session;
let server;
let page;

const navCount = (label, count) =>
  page.getByRole("button", { name: count === 0 ? new RegExp(`^${label}$`) : new RegExp(`^${label}\\s*${count}$`) });
const row = (title) => page.locator("[data-id]").filter({ hasText: title }).getByRole("button");
const selectedId = async () =>
  Number(await page.locator('[data-id]:has([data-selected="true"])').getAttribute("data-id"));
const listedIds = async () =>
  await page.locator("[data-id]").evaluateAll((rows) => rows.map((r) => Number(r.dataset.id)));
const selectionOn = (id) => page.locator(`[data-id="${id}"] [data-selected="true"]`).waitFor();
const titleOf = (id) => SEEDED.find((job) => job.id === id).title;

before(async () => {
  session = await openSession({ boards: { acme: ACME_BOARD } });
  ({ server, page } = session);
});

after(() => session?.close());

describe("Discover", () => {
  it("shows the setup checklist on a fresh data folder until a company's board brings jobs", async () => {
    await page.goto(server.url);
    await page.getByRole("heading", { name: "Set up your search" }).waitFor();
    for (const step of ["Choose companies to follow", "Add your profile", "Connect an AI model"]) {
      await page.getByRole("heading", { name: step }).waitFor();
    }
    assert.equal(
      await page.getByRole("switch", { name: "Remote only" }).count(),
      0,
      "no list controls while setting up",
    );
    assert.equal(await page.getByRole("button", { name: "Check for jobs now" }).count(), 0, "no company followed yet");

    const advice = await toastsFromNow(page);
    await page.getByRole("button", { name: "Check for new jobs" }).click();
    await advice.getByText("Pick some companies to follow first").waitFor();
    await page.getByRole("button", { name: "Choose companies" }).click();
    await page.getByRole("heading", { name: "Companies" }).waitFor();

    await server.call("add_board", { provider: "greenhouse", slug: "acme", company: "Acme" });
    await page.reload();
    await page.locator('li[data-done="true"]', { hasText: "Choose companies to follow" }).waitFor();
    const summary = await toastsFromNow(page);
    await page.getByRole("button", { name: "Check for jobs now" }).click();
    await summary.getByText("Found 2 new jobs").waitFor();
    await row("Backend Engineer").waitFor();
    await row("Data Analyst").waitFor();
    await navCount("Discover", 2).waitFor();
    assert.equal(await page.getByRole("heading", { name: "Set up your search" }).count(), 0);
  });

  it("lists new jobs however they came, the first one selected", async () => {
    for (const job of SEEDED) {
      const id = await server.call("add_job_manual", { job: { url: "", ...job } });
      await server.call("set_status", { id, status: "new" });
      job.id = id;
    }
    await page.reload();
    await page.getByRole("tab", { name: "New", selected: true }).waitFor();
    await navCount("Discover", 5).waitFor();
    for (const job of SEEDED) await row(job.title).waitFor();
    await page.locator('[data-selected="true"]').waitFor();
    assert.equal(await selectedId(), (await listedIds())[0]);
    await page.getByRole("heading", { level: 2, name: titleOf(await selectedId()) }).waitFor();
  });

  it("stars, annotates and moves a job by key and by click while the counts follow", async () => {
    await row("Platform Engineer").click();
    await page.getByRole("heading", { level: 2, name: "Platform Engineer" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Open posting" }).count(), 0, "a job without a link");

    await page.getByRole("button", { name: "Star", exact: true }).click();
    await page.getByRole("button", { name: "Remove star" }).waitFor();
    await row("Platform Engineer").getByLabel("Starred").waitFor();

    const notes = page.getByRole("textbox", { name: "Notes" });
    await notes.fill("Ask about the on-call rota");
    await page.getByText("Saves when you click away").waitFor();
    await page.getByRole("button", { name: "Remove star" }).click();
    await page.getByLabel("Notes saved").waitFor();
    assert.equal(await notes.inputValue(), "Ask about the on-call rota", "typed notes survive the star's refresh");
    const stored = await server.call("get_job", { id: SEEDED[0].id });
    assert.equal(stored.notes, "Ask about the on-call rota");
    assert.equal(stored.starred, false);

    // The notes field has lost focus, so the view's keys act again.
    await page.locator("article h2").click();
    const saved = SEEDED[0].id;
    await page.keyboard.press("s");
    await navCount("Discover", 4).waitFor();
    await navCount("Pipeline", 1).waitFor();
    await row("Platform Engineer").waitFor({ state: "detached" });
    assert.notEqual(await selectedId(), saved, "the selection moved past the saved job");

    await page.keyboard.press("Shift+X");
    await page.keyboard.press("x");
    await navCount("Discover", 3).waitFor();

    await page.getByRole("tab", { name: "All" }).click();
    await row("Platform Engineer").click();
    await page.getByRole("list", { name: "Application progress" }).getByTitle("Move to Applied").click();
    await page.locator('[aria-current="step"]', { hasText: "Applied" }).waitFor();
    assert.equal((await server.call("get_job", { id: SEEDED[0].id })).status, "applied");
    await navCount("Pipeline", 1).waitFor();
    const ids = await listedIds();
    const at = ids.indexOf(saved);
    const [away, back] = at < ids.length - 1 ? ["ArrowDown", "k"] : ["ArrowUp", "j"];
    await page.keyboard.press(away);
    await selectionOn(ids[at < ids.length - 1 ? at + 1 : at - 1]);
    await page.keyboard.press(back);
    await selectionOn(saved);
  });

  it("shows a posting's markup and script as text that does nothing", async () => {
    await row("Data Engineer").click();
    const description = page.getByTestId("job-description");
    await description.waitFor();
    assert.equal(await description.innerText(), HOSTILE_DESCRIPTION);
    assert.equal(await description.locator("img, script, b").count(), 0);
    assert.equal(await page.evaluate(() => window.__injected), undefined);
  });

  it("shows the back end's sentence when scoring fails, and the card stays unscored", async () => {
    await row("Platform Engineer").click();
    const refusal = await server.invoke("evaluate_job", { jobId: SEEDED[0].id });
    assert.equal(typeof refusal.error, "string");
    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Score this job" }).click();
    await toasts.getByText(refusal.error, { exact: true }).waitFor();
    await page.getByRole("button", { name: "Score this job" }).waitFor();
    await page.getByText("Not scored").waitFor();
  });

  it("saves screenshots of Discover in light and dark mode", async () => {
    await row("Platform Engineer").click();
    await saveInBothSchemes(page, "discover");
  });
});
