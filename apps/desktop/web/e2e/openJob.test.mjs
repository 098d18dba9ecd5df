// A job opened from elsewhere in a browser against `marrowin serve`: from
// the command menu or a Pipeline card, Discover selects it and brings its row
// into the list's view, also when the list arrives after the view, and again
// when the list was scrolled away from a job that was already selected.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { openSession } from "./session.mjs";

// More jobs than the list shows at once, so the last one starts out of view.
const JOB_COUNT = 40;
// Discover's list in its "All" mode.
const ALL_JOBS = { statuses: null, query: null, remote_only: false, limit: 400 };

let session;
let server;
let page;
let last;

const rowOf = (id) => page.locator(`[data-id="${id}"]`);
const menu = () => page.getByRole("dialog", { name: "Command menu" });

// Whether the row lies wholly within the part of the list that is in view.
const rowInView = (id) =>
  rowOf(id).evaluate((row) => {
    const [box, view] = [row.getBoundingClientRect(), row.closest(".scroll").getBoundingClientRect()];
    return box.top >= view.top - 0.5 && box.bottom <= view.bottom + 0.5;
  });

// Discover in its "All" mode, its list scrolled to the top, with the
// selection left where it was.
async function showAllFromTop() {
  await page.keyboard.press("Control+1");
  const all = page.getByRole("tab", { name: "All" });
  if ((await all.getAttribute("aria-selected")) !== "true") await all.click();
  await rowOf(last.id).evaluate((row) => row.closest(".scroll").scrollTo(0, 0));
  assert.equal(await rowInView(last.id), false, "the last job starts out of view");
}

// The same with the first job selected.
async function selectFirstAtTop() {
  await showAllFromTop();
  await page.locator("[data-id]").first().getByRole("button").click();
}

// A fresh page, so that no list of Discover's is kept from before.
async function freshPage() {
  await page.reload();
  await page.getByRole("heading", { name: "Discover" }).waitFor();
}

async function openFromMenu() {
  await page.keyboard.press("Control+k");
  await menu().getByRole("combobox").fill(last.company);
  await menu()
    .getByRole("option", { name: new RegExp(`at ${last.company}`) })
    .click();
  await menu().waitFor({ state: "detached" });
}

// Keeps Discover's list from the page until the job's pane is shown, so the
// row is drawn only after the view has taken the job.
async function openFromPipelineBeforeTheList() {
  let deliver;
  const held = new Promise((resolve) => (deliver = resolve));
  const delivered = [];
  const hold = (route) => {
    const { command, args } = JSON.parse(route.request().postData());
    if (command !== "list_jobs" || args.filter.limit !== ALL_JOBS.limit || args.filter.statuses !== null)
      return route.fallback();
    const delivery = route.fetch().then(async (response) => {
      await held;
      await route.fulfill({ response });
    });
    delivered.push(delivery);
    return delivery;
  };
  await page.route("**/bridge/invoke", hold);
  await page.keyboard.press("Control+2");
  await page.getByRole("region", { name: "Saved", exact: true }).getByRole("button", { name: last.company }).dblclick();
  await page.getByRole("heading", { level: 2, name: last.title }).waitFor();
  assert.equal(await rowOf(last.id).count(), 0, "the list is still on its way");
  deliver();
  await Promise.all(delivered);
  await page.unroute("**/bridge/invoke", hold);
}

before(async () => {
  session = await openSession();
  ({ server, page } = session);
  await page.setViewportSize({ width: 1440, height: 900 });
  for (let i = 1; i <= JOB_COUNT; i++) {
    const job = { url: "", company: `Company ${String(i).padStart(2, "0")}`, title: `Engineer ${i}` };
    await server.call("set_status", { id: await server.call("add_job_manual", { job }), status: "saved" });
  }
  last = (await server.call("list_jobs", { filter: ALL_JOBS })).at(-1);
  await page.goto(server.url);
  await page.getByRole("heading", { name: "Discover" }).waitFor();
});

after(() => session?.close());

describe("a job opened from elsewhere", () => {
  for (const [how, arrange, open] of [
    ["from a Pipeline card, its list arriving after the view", freshPage, openFromPipelineBeforeTheList],
    ["from the command menu", selectFirstAtTop, openFromMenu],
    ["again from the command menu once the list was scrolled away from it", showAllFromTop, openFromMenu],
  ]) {
    it(`is selected in Discover with its row in view, ${how}`, async () => {
      await arrange();
      await open();
      await rowOf(last.id).locator('[data-selected="true"]').waitFor();
      await page.getByRole("heading", { level: 2, name: last.title }).waitFor();
      assert.equal(await rowInView(last.id), true, "the row is within the list's view");
    });
  }
});
