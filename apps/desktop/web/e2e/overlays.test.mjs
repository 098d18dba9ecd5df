// The command menu and the add-job sheet in a browser against `marrowin
// serve`: the menu opened by key and by button, jobs found by company,
// "No matches", the highlight's keys and its staying in view, a job row with
// a long title, an entry that switches views, the sheet opened beneath the
// menu, a check for new jobs on a loopback board; the sheet saving by button
// and by Ctrl+Enter, a job added again over its open detail, and a blank
// title refused with the back end's sentence.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { recordBridgeCalls } from "./bridgeCalls.mjs";
import { saveInBothSchemes, saveScreenshots } from "./screenshots.mjs";
import { openSession } from "./session.mjs";
import { toastsFromNow } from "./toasts.mjs";

const BOARD = [
  {
    id: 301,
    title: "Support Engineer",
    absolute_url: "https://boards.greenhouse.io/umbrella/jobs/301",
    location: { name: "Remote" },
    content: "<p>Help customers.</p>",
    updated_at: "2026-03-01T10:00:00Z",
  },
];

let session;
let server;
let page;
let calls;

const menu = () => page.getByRole("dialog", { name: "Command menu" });
const search = () => menu().getByRole("combobox");
const option = (name) => menu().getByRole("option", { name });
const highlighted = async () => (await menu().locator('[role="option"][aria-selected="true"]').innerText()).trim();
const sheet = () => page.getByRole("dialog", { name: "Add a job" });
const LONG_TITLE =
  "Principal Platform Reliability Engineer for Distributed Storage, Compute Scheduling and Developer Tooling";
const detailTitle = (title) => page.getByRole("heading", { level: 2, name: title });

async function openMenu() {
  await page.keyboard.press("Control+k");
  await search().waitFor();
}

before(async () => {
  session = await openSession({ boards: { umbrella: BOARD } });
  ({ server, page } = session);
  await page.setViewportSize({ width: 1440, height: 900 });
  calls = recordBridgeCalls(page);
  for (const [company, title, status] of [
    ["Globex", "Platform Engineer", "saved"],
    ["Initech", "Data Engineer", "applied"],
    ["Vandelay", LONG_TITLE, "saved"],
  ]) {
    const id = await server.call("add_job_manual", { job: { url: "", company, title, location: "Berlin" } });
    await server.call("set_status", { id, status });
  }
  // Enough jobs that a search finds a full list of them.
  for (let i = 1; i <= 8; i++) {
    const job = {
      url: `https://jobs.example.org/${i}`,
      company: `Company ${i}`,
      title: `Analyst ${i}`,
      location: "Remote",
    };
    await server.call("set_status", { id: await server.call("add_job_manual", { job }), status: "saved" });
  }
  await page.goto(server.url);
  await page.getByRole("heading", { name: "Discover" }).waitFor();
});

after(() => session?.close());

describe("the command menu", () => {
  it("opens by key and by the Search button, and keeps its text when closed without a choice", async () => {
    await openMenu();
    assert.equal(
      await search().evaluate((field) => field === document.activeElement),
      true,
      "the search field has the focus",
    );
    await search().fill("zz");
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });

    await page.getByRole("button", { name: /^Search/ }).click();
    assert.equal(await search().inputValue(), "zz");
    await menu().getByText("No matches").waitFor();
    await page.keyboard.press("Control+k");
    await menu().waitFor({ state: "detached" });
  });

  it("finds jobs by company from the second character and opens the chosen one in Discover", async () => {
    await openMenu();
    await search().fill("G");
    await option("Settings").waitFor();
    assert.deepEqual(
      calls.of("list_jobs").filter((args) => args.filter.query === "G"),
      [],
      "one character searches nothing",
    );

    await search().fill("Globex");
    await option(/Platform Engineer at Globex/).waitFor();
    assert.match(await option(/Platform Engineer at Globex/).innerText(), /Saved/);
    assert.deepEqual(calls.of("list_jobs").at(-1), { filter: { query: "Globex", limit: 8 } });
    // With jobs found the fixed entries stand unfiltered beneath them.
    assert.equal(await menu().getByRole("option").count(), 9);

    await option(/Platform Engineer at Globex/).click();
    await menu().waitFor({ state: "detached" });
    await detailTitle("Platform Engineer").waitFor();
    await page.getByRole("tab", { name: "All", selected: true }).waitFor();
    await openMenu();
    assert.equal(await search().inputValue(), "", "choosing an entry empties the text");
  });

  it("shows No matches for a text that finds no job and names no entry", async () => {
    const answered = page.waitForResponse(
      (response) => response.request().postData()?.includes('"query":"qqq"') ?? false,
    );
    await search().fill("qqq");
    await answered;
    await menu().getByText("No matches").waitFor();
    assert.equal(await menu().getByRole("option").count(), 0);
  });

  it("moves the highlight without wrapping around, by group and to either end", async () => {
    await search().fill("");
    await option("Discover").waitFor();
    const steps = [
      ["ArrowUp", "Discover"],
      ["ArrowDown", "Pipeline"],
      ["Control+j", "Resume and cover letters"],
      ["Control+p", "Pipeline"],
      ["End", "Add a job"],
      ["ArrowDown", "Add a job"],
      ["Home", "Discover"],
      ["Alt+ArrowDown", "Check for new jobs"],
      ["Alt+ArrowDown", "Add a job"],
      ["Alt+ArrowUp", "Discover"],
    ];
    assert.equal(await highlighted(), "Discover");
    for (const [key, expected] of steps) {
      await page.keyboard.press(key);
      assert.equal(await highlighted(), expected, `after ${key}`);
    }
  });

  it("keeps the highlighted entry in view when jobs found push it down", async () => {
    await search().fill("remote");
    await option(/^Analyst/)
      .first()
      .waitFor();
    assert.equal(
      await menu()
        .getByRole("option", { name: /^Analyst/ })
        .count(),
      8,
    );
    assert.equal(await highlighted(), "Resume and cover letters", "the first entry matching before the jobs came");
    const shown = await menu()
      .locator('[cmdk-item][aria-selected="true"]')
      .evaluate((entry) => {
        const list = entry.closest("[cmdk-list]").getBoundingClientRect();
        const box = entry.getBoundingClientRect();
        return box.top >= list.top && box.bottom <= list.bottom;
      });
    assert.equal(shown, true, "the highlighted entry is inside the list's visible part");
  });

  it("shows a job's company when its title is too long for the row", async () => {
    await search().fill("Vandelay");
    const row = option(/at Vandelay/);
    await row.waitFor();
    const company = await row.getByText("at Vandelay").evaluate((part) => {
      const box = part.getBoundingClientRect();
      return {
        whole: part.scrollWidth <= part.clientWidth,
        inside: box.right <= part.closest("[cmdk-item]").getBoundingClientRect().right,
      };
    });
    assert.deepEqual(company, { whole: true, inside: true });
  });

  it("opens the sheet beneath the menu on Ctrl+N, moving the highlight down, and gives it the focus once the menu closes", async () => {
    await search().fill("");
    await option("Discover").waitFor();
    await page.keyboard.press("Control+n");
    // Beneath the menu the sheet is hidden from assistive technology.
    await page.getByRole("dialog", { name: "Add a job", includeHidden: true }).waitFor();
    assert.equal(await highlighted(), "Pipeline");
    const onTop = await search().evaluate((field) => {
      const box = field.getBoundingClientRect();
      return field.contains(document.elementFromPoint(box.left + 10, box.top + box.height / 2));
    });
    assert.equal(onTop, true, "the menu lies above the sheet");
    await page.keyboard.type("pro");
    assert.equal(await search().inputValue(), "pro", "the menu keeps the focus");

    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });
    await page.keyboard.type("Designer");
    assert.equal(await sheet().getByLabel("Job title", { exact: true }).inputValue(), "Designer");
    await page.keyboard.press("Escape");
    await sheet().waitFor({ state: "detached" });
    await openMenu();
  });

  it("switches views by an entry", async () => {
    await search().fill("pipe");
    await option("Pipeline").waitFor();
    assert.equal(await highlighted(), "Pipeline");
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { level: 1, name: "Pipeline" }).waitFor();
    await menu().waitFor({ state: "detached" });
  });

  it("checks the followed companies for new jobs and reports the outcome in one toast", async () => {
    await server.call("add_board", { provider: "greenhouse", slug: "umbrella", company: "Umbrella" });
    await openMenu();
    await search().fill("new jobs");
    const toasts = await toastsFromNow(page);
    await option("Check for new jobs").click();
    await menu().waitFor({ state: "detached" });
    await toasts.getByText("Found 1 new job", { exact: true }).waitFor();
    assert.equal(calls.of("scan_all").length, 1);
  });

  it("saves pictures of the menu with jobs found", async () => {
    await openMenu();
    await search().fill("engineer");
    await option(/Support Engineer at Umbrella/).waitFor();
    await saveScreenshots(page, "command-menu");
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });
  });
});

describe("the add-job sheet", () => {
  const field = (label) => sheet().getByLabel(label, { exact: true });
  const saveButton = () => sheet().getByRole("button", { name: "Save job" });

  it("saves a job from the button and shows it selected in Discover", async () => {
    await page.getByRole("button", { name: /^Add a job/ }).click();
    await sheet().waitFor();
    assert.equal(await field("Job title").evaluate((input) => input === document.activeElement), true);
    assert.equal(await saveButton().isDisabled(), true);
    await field("Job title").fill("Staff Designer");
    await field("Company").fill("Hooli");
    await field("Location").fill("Remote, Europe");
    await field("Job description").fill("Design the design system.\nWork with engineers.");
    const toasts = await toastsFromNow(page);
    await saveButton().click();

    await toasts.getByText("Job saved", { exact: true }).waitFor();
    await sheet().waitFor({ state: "detached" });
    await detailTitle("Staff Designer").waitFor();
    await page.getByRole("tab", { name: "All", selected: true }).waitFor();
    const [stored] = await server.call("list_jobs", { filter: { query: "Staff Designer" } });
    assert.equal(stored.status, "saved");
    assert.equal(stored.source, "manual");
    assert.deepEqual(calls.of("add_job_manual").at(-1), {
      job: {
        url: "",
        company: "Hooli",
        title: "Staff Designer",
        location: "Remote, Europe",
        description: "Design the design system.\nWork with engineers.",
      },
    });
  });

  it("sends with Ctrl+Enter from the description", async () => {
    await page.keyboard.press("Control+n");
    await sheet().waitFor();
    await field("Job title").fill("Growth Analyst");
    await field("Company").fill("Pied Piper");
    await field("Job description").fill("Numbers.");
    await page.keyboard.press("Control+Enter");
    await sheet().waitFor({ state: "detached" });
    await detailTitle("Growth Analyst").waitFor();
  });

  it("shows a job added again over its open detail with what was added", async () => {
    const job = {
      url: "",
      company: "Globex",
      title: "Data Analyst",
      location: "Paris",
      description: "old description",
    };
    const id = await server.call("add_job_manual", { job });
    await openMenu();
    await search().fill("Data Analyst");
    await option(/Data Analyst at Globex/).click();
    const detail = page.locator(`article[data-job-id="${id}"]`);
    await detail.getByText("old description", { exact: true }).waitFor();
    await detail.getByText("Paris", { exact: true }).waitFor();

    await page.keyboard.press("Control+n");
    await sheet().waitFor();
    await field("Job title").fill("Data Analyst");
    await field("Company").fill("Globex");
    await field("Location").fill("Lisbon");
    await field("Job description").fill("new description");
    await page.keyboard.press("Control+Enter");
    await sheet().waitFor({ state: "detached" });
    // The same company and title name the stored job, which the sheet's
    // save updates: its open detail shows what was added.
    await detail.getByText("new description", { exact: true }).waitFor();
    await detail.getByText("Lisbon", { exact: true }).waitFor();
    assert.equal(await detail.getByText("Paris", { exact: true }).count(), 0);
  });

  it("refuses a blank title with the back end's sentence and keeps what was typed", async () => {
    await openMenu();
    await search().fill("add");
    await option("Add a job").click();
    await menu().waitFor({ state: "detached" });
    assert.equal(await field("Job title").evaluate((input) => input === document.activeElement), true);
    await field("Job title").fill("   ");
    await field("Company").fill("Acme");
    assert.equal(await saveButton().isDisabled(), true);
    const toasts = await toastsFromNow(page);
    await page.keyboard.press("Control+Enter");
    await toasts.getByText("A job needs at least a title and a company.", { exact: true }).waitFor();
    assert.equal(await field("Company").inputValue(), "Acme");
    await page.keyboard.press("Escape");
    await sheet().waitFor({ state: "detached" });
    await page.keyboard.press("Control+n");
    assert.equal(await field("Company").inputValue(), "", "a new opening starts empty");
  });

  it("lays the menu over the sheet and gives the focus back to the field it left", async () => {
    await page.keyboard.press("Control+n");
    await field("Company").click();
    await openMenu();
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });
    // The focus goes back once the menu's content has gone, a task after it
    // leaves the page.
    const company = await field("Company").elementHandle();
    await page.waitForFunction((input) => input === document.activeElement, company);
    await page.keyboard.type("Acme");
    assert.equal(await field("Company").inputValue(), "Acme");
  });

  it("saves pictures of the sheet", async () => {
    await field("Job title").fill("Senior Product Designer");
    await field("Company").fill("Acme");
    await field("Location").fill("Remote, or Berlin");
    await field("Job description").fill("We are looking for a designer to lead our design system.");
    await saveInBothSchemes(page, "add-job-sheet");
    await page.keyboard.press("Escape");
  });
});
