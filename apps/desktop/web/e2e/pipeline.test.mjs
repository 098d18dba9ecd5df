// The Pipeline board in a browser against `marrowin serve`: columns and
// counts from the stored jobs, a card dragged to Applied with its toast and
// its status stored, drops that send nothing, a refused move whose card
// comes back, and cards that open their job in Discover.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { recordBridgeCalls } from "./bridgeCalls.mjs";
import { saveScreenshot, saveScreenshots } from "./screenshots.mjs";
import { openSession } from "./session.mjs";

const SEEDED = [
  { company: "Acme", title: "Platform Engineer", location: "Berlin", status: "saved" },
  { company: "Globex", title: "Data Engineer", location: "", status: "saved" },
  { company: "Initech", title: "Site Reliability Engineer", location: "Remote - Europe", status: "applied" },
  { company: "Hooli", title: "Product Designer", location: "London", status: "rejected" },
  { company: "Umbrella", title: "Support Engineer", location: "Paris", status: "new" },
];

let session;
let server;
let page;
let calls;

const seeded = (company) => SEEDED.find((job) => job.company === company);
const column = (label) => page.getByRole("region", { name: label, exact: true });
const card = (label, company) => column(label).getByRole("button", { name: new RegExp(`^${company}`) });
const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

const targeted = (status) => page.locator(`section[data-status="${status}"][data-target="true"]`).waitFor();

// Once the last drop has settled, presses on the card, passes the 4-px
// threshold, and carries the card over the middle of the target column;
// `finish` ends the drag (a release by default).
async function drag(from, to, finish = () => page.mouse.up()) {
  await page.waitForFunction(() => document.getAnimations().length === 0);
  const start = centre(await from.boundingBox());
  const target = await to.boundingBox();
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 6, start.y + 6, { steps: 3 });
  await page.mouse.move(target.x + target.width / 2, target.y + 140, { steps: 12 });
  await finish();
}

before(async () => {
  session = await openSession();
  ({ server, page } = session);
  await page.setViewportSize({ width: 1440, height: 900 });
  calls = recordBridgeCalls(page);
  for (const job of SEEDED) {
    job.id = await server.call("add_job_manual", { job: { url: "", company: job.company, title: job.title, location: job.location } });
    await server.call("set_status", { id: job.id, status: job.status });
  }
  await page.goto(server.url);
  await page.getByRole("heading", { name: "Discover" }).waitFor();
  await page.keyboard.press("Control+2");
  await page.getByRole("heading", { level: 1, name: "Pipeline" }).waitFor();
});

after(() => session?.close());

describe("the Pipeline board", () => {
  it("shows every job beyond new in the column of its status, with the counts in the header", async () => {
    await page.getByText("3 active, 1 closed", { exact: true }).waitFor();
    await card("Saved", "Acme").waitFor();
    await card("Saved", "Globex").getByText("Location not listed").waitFor();
    await card("Applied", "Initech").waitFor();
    await card("Rejected", "Hooli").waitFor();
    assert.equal(await page.getByText("Support Engineer").count(), 0, "a new job has no column");
    assert.equal(await column("Offer").getByText("Drop a job here").count(), 1);
    assert.equal(await column("Saved").getByText("Drop a job here").count(), 0);
  });

  it("moves a card from Saved to Applied, says so once stored, and stores the status", async () => {
    await drag(card("Saved", "Acme"), column("Applied"));
    await card("Applied", "Acme").waitFor();
    await page.getByText("Moved to Applied: Acme", { exact: true }).waitFor();
    assert.deepEqual(calls.of("set_status"), [{ id: seeded("Acme").id, status: "applied" }]);
    assert.equal((await server.call("get_job", { id: seeded("Acme").id })).status, "applied");
    await page.getByText("3 active, 1 closed", { exact: true }).waitFor();
  });

  it("sends nothing for a drop on the card's own column, or for a drag ended by Escape", async () => {
    const sent = calls.of("set_status").length;
    await drag(card("Saved", "Globex"), column("Saved"));
    await drag(card("Saved", "Globex"), column("Responded"), async () => {
      await targeted("responded");
      await page.keyboard.press("Escape");
      await page.mouse.up();
    });
    await card("Saved", "Globex").waitFor();
    assert.equal(await column("Responded").getByRole("button").count(), 0);
    assert.equal(calls.of("set_status").length, sent);
  });

  it("shows a refused move in its new column first, holds back a second drop meanwhile, then puts the card back", async () => {
    // The job is gone by the time the move arrives: the request is held,
    // then sent for an id that no job has, and the back end refuses it.
    let deliver;
    const held = new Promise((resolve) => (deliver = resolve));
    await page.route("**/bridge/invoke", async (route) => {
      const body = JSON.parse(route.request().postData());
      if (body.command !== "set_status") return route.continue();
      await held;
      return route.continue({ postData: JSON.stringify({ ...body, args: { ...body.args, id: 987654 } }) });
    });
    const sent = calls.of("set_status").length;
    await drag(card("Saved", "Globex"), column("Evaluated"));
    await card("Evaluated", "Globex").waitFor();
    await drag(card("Evaluated", "Globex"), column("Responded"), async () => {
      await targeted("responded");
      await page.mouse.up();
    });
    await card("Evaluated", "Globex").waitFor();
    assert.equal(calls.of("set_status").length, sent + 1, "the second drop of the same card sent nothing");

    deliver();
    await page.getByText("job 987654 not found", { exact: true }).waitFor();
    await card("Saved", "Globex").waitFor();
    assert.equal((await server.call("get_job", { id: seeded("Globex").id })).status, "saved");
    await page.unroute("**/bridge/invoke");
  });

  it("opens a card's job in Discover by a double click and by Enter", async () => {
    await card("Applied", "Initech").dblclick();
    await page.getByRole("heading", { level: 2, name: "Site Reliability Engineer" }).waitFor();
    await page.getByRole("tab", { name: "All", selected: true }).waitFor();

    await page.keyboard.press("Control+2");
    await card("Rejected", "Hooli").focus();
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { level: 2, name: "Product Designer" }).waitFor();
  });

  it("saves pictures of the board, at rest and during a drag", async () => {
    await page.keyboard.press("Control+2");
    await card("Saved", "Globex").waitFor();
    await saveScreenshots(page, "pipeline");
    await page.getByTestId("pipeline-board").evaluate((board) => board.scrollTo({ left: board.scrollWidth }));
    await saveScreenshot(page, "pipeline-closed-light");
    await page.getByTestId("pipeline-board").evaluate((board) => board.scrollTo({ left: 0 }));
    await drag(card("Saved", "Globex"), column("Evaluated"), async () => {
      await page.waitForFunction(() => document.getAnimations().length === 0);
      await saveScreenshot(page, "pipeline-drag-light");
      await page.keyboard.press("Escape");
      await page.mouse.up();
    });
  });
});
