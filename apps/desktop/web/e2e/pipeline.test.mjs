// The Pipeline board in a browser against `marrowin serve`: columns and
// counts from the stored jobs, a card dragged to Applied with its toast and
// its status stored, drops that send nothing, a refused move whose card
// comes back, a second move of a card whose first is still being stored, a
// drag started while the last drop settles, board reads that arrive after
// a drop they were sent before, a column and the board scrolled by dragging
// near their edges, columns that never scroll sideways, dark scroll bars in
// dark mode, and cards that open their job in Discover.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { recordBridgeCalls } from "./bridgeCalls.mjs";
import { eventually } from "./eventually.mjs";
import { saveInBothSchemes, saveScreenshots, showScheme } from "./screenshots.mjs";
import { openSession } from "./session.mjs";
import { toastsFromNow } from "./toasts.mjs";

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

const navCount = (label, count) => page.getByRole("button", { name: new RegExp(`^${label}\\s*${count}$`) });

// The companies on the cards of each named column, in any order.
async function assertColumns(expected) {
  for (const [label, companies] of Object.entries(expected)) {
    const shown = await column(label).locator("[data-job-id] p:first-child").allTextContents();
    assert.deepEqual(shown.sort(), companies, label);
  }
}

const targeted = (status) => page.locator(`section[data-status="${status}"][data-target="true"]`).waitFor();

const settled = () => page.waitForFunction(() => document.getAnimations().length === 0);

// The board reads its list in one call of up to 2,000 jobs.
const isBoardRead = (args) => args.filter.limit === 2000;

// Resolves once the page has the answers of all its board reads, the last of
// them sent after the page had the answer to its last move: no read is left
// that could still put a card elsewhere.
const boardReadAfterMoves = () =>
  eventually(() => {
    const lastAnswer = Math.max(...calls.timesOf("set_status").map((move) => move.answeredAt ?? Infinity));
    const reads = calls.timesOf("list_jobs").filter((read) => isBoardRead(read.args));
    assert.ok(
      reads.every((read) => read.answeredAt !== undefined),
      "every board read has its answer",
    );
    assert.ok(
      reads.some((read) => read.sentAt > lastAnswer),
      "the board was read after the last move's answer",
    );
  });

// Presses on the card, passes the 4-px threshold, and carries the card over
// the middle of the target column (or to `at` within it); `finish` ends the
// drag (a release by default).
async function dragNow(from, to, finish = () => page.mouse.up(), at = (box) => ({ x: box.width / 2, y: 140 })) {
  const start = centre(await from.boundingBox());
  const target = await to.boundingBox();
  const point = at(target);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 6, start.y + 6, { steps: 3 });
  await page.mouse.move(target.x + point.x, target.y + point.y, { steps: 12 });
  await finish();
}

// The same once the last drop has settled.
async function drag(...args) {
  await settled();
  await dragNow(...args);
}

// Holds every set_status request until the returned function is called.
async function holdMoves() {
  let deliver;
  const held = new Promise((resolve) => (deliver = resolve));
  const forwarded = [];
  await page.route("**/bridge/invoke", (route) => {
    if (JSON.parse(route.request().postData()).command !== "set_status") return route.continue();
    const forward = held.then(() => route.continue());
    forwarded.push(forward);
    return forward;
  });
  return async () => {
    deliver();
    await Promise.all(forwarded);
    await page.unroute("**/bridge/invoke");
  };
}

// Lets the back end answer every board read at once, but keeps its answers
// from the page until `deliver` is called; `answered` resolves once the back
// end has answered the first. Every other call passes on.
async function holdBoardReads() {
  let deliver;
  const held = new Promise((resolve) => (deliver = resolve));
  let answered;
  const firstAnswered = new Promise((resolve) => (answered = resolve));
  const delivered = [];
  const hold = async (route) => {
    const { command, args } = JSON.parse(route.request().postData());
    if (command !== "list_jobs" || !isBoardRead(args)) return route.fallback();
    const response = await route.fetch();
    answered();
    // Every move reads the board again, so a read may still be on its way
    // here when the page closes, and then there is no one left to answer.
    const delivery = held.then(() => route.fulfill({ response })).catch(() => {});
    delivered.push(delivery);
    return delivery;
  };
  await page.route("**/bridge/invoke", hold);
  return {
    answered: firstAnswered,
    async deliver() {
      deliver();
      await Promise.all(delivered);
      await page.unroute("**/bridge/invoke", hold);
    },
  };
}

// Refuses every move of the job `id`: its request is sent for an id that no
// job has. The returned function ends that.
async function refuseMovesOf(id) {
  const refuse = (route) => {
    const body = JSON.parse(route.request().postData());
    if (body.command !== "set_status" || body.args.id !== id) return route.fallback();
    return route.continue({ postData: JSON.stringify({ ...body, args: { ...body.args, id: 987654 } }) });
  };
  await page.route("**/bridge/invoke", refuse);
  return () => page.unroute("**/bridge/invoke", refuse);
}

before(async () => {
  session = await openSession();
  ({ server, page } = session);
  await page.setViewportSize({ width: 1440, height: 900 });
  calls = recordBridgeCalls(page);
  for (const job of SEEDED) {
    job.id = await server.call("add_job_manual", {
      job: { url: "", company: job.company, title: job.title, location: job.location },
    });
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
    const help = await card("Saved", "Acme").getAttribute("aria-describedby");
    assert.match(
      await page.locator(`[id="${help}"]`).textContent(),
      /To pick up a draggable item/,
      "cards are described as draggable",
    );
  });

  it("moves a card from Saved to Applied, says so once stored, and stores the status", async () => {
    const toasts = await toastsFromNow(page);
    await drag(card("Saved", "Acme"), column("Applied"));
    await card("Applied", "Acme").waitFor();
    await toasts.getByText("Moved to Applied: Acme", { exact: true }).waitFor();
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

  it("shows a refused move in its new column first, then puts the card back", async () => {
    // The job is gone by the time the move arrives: the request is sent for
    // an id that no job has, and the back end refuses it.
    await page.route("**/bridge/invoke", async (route) => {
      const body = JSON.parse(route.request().postData());
      if (body.command !== "set_status") return route.continue();
      return route.continue({ postData: JSON.stringify({ ...body, args: { ...body.args, id: 987654 } }) });
    });
    const toasts = await toastsFromNow(page);
    await drag(card("Saved", "Globex"), column("Evaluated"));
    await card("Evaluated", "Globex").waitFor();
    await toasts.getByText("job 987654 not found", { exact: true }).waitFor();
    await card("Saved", "Globex").waitFor();
    assert.equal((await server.call("get_job", { id: seeded("Globex").id })).status, "saved");
    await page.unroute("**/bridge/invoke");
  });

  it("sends a second move of a card whose first is still being stored, and ends with the last", async () => {
    const sent = calls.of("set_status").length;
    const release = await holdMoves();
    await drag(card("Saved", "Globex"), column("Evaluated"));
    await card("Evaluated", "Globex").waitFor();
    await drag(card("Evaluated", "Globex"), column("Responded"));
    await card("Responded", "Globex").waitFor();

    await release();
    const id = seeded("Globex").id;
    await eventually(() =>
      assert.deepEqual(calls.of("set_status").slice(sent), [
        { id, status: "evaluated" },
        { id, status: "responded" },
      ]),
    );
    await eventually(async () => assert.equal((await server.call("get_job", { id })).status, "responded"));
    await boardReadAfterMoves();
    await card("Responded", "Globex").waitFor();
    assert.equal(await column("Evaluated").getByRole("button").count(), 0);
  });

  it("starts a second drag while the last drop still settles", async () => {
    await drag(card("Applied", "Acme"), column("Evaluated"));
    await dragNow(card("Evaluated", "Acme"), column("Responded"));
    await card("Responded", "Acme").waitFor();
    const id = seeded("Acme").id;
    await eventually(async () => assert.equal((await server.call("get_job", { id })).status, "responded"));
  });

  it("keeps a dropped card in its new column when a board read sent before the drop arrives after it", async () => {
    // Saving a job in Discover leaves the board stale: coming back reads it.
    await page.keyboard.press("Control+1");
    await page.getByRole("heading", { level: 2, name: "Support Engineer" }).waitFor();
    await page.keyboard.press("s");
    await navCount("Pipeline", 4).waitFor();
    const read = await holdBoardReads();
    await page.keyboard.press("Control+2");
    await read.answered;

    // The toast shows once the page has the move's answer; only then does
    // the read that the back end answered before the drop arrive.
    const toasts = await toastsFromNow(page);
    await drag(card("Responded", "Acme"), column("Applied"));
    await toasts.getByText("Moved to Applied: Acme", { exact: true }).waitFor();
    await read.deliver();
    await card("Saved", "Umbrella").waitFor();
    await assertColumns({ Applied: ["Acme", "Initech"], Responded: ["Globex"] });
  });

  it("puts a refused card back in its stored column, and keeps a move made while that read was on its way", async () => {
    // The read after the refusal is answered at once and held back until a
    // second move has been stored.
    const allowMoves = await refuseMovesOf(seeded("Globex").id);
    const read = await holdBoardReads();
    const refusal = await toastsFromNow(page);
    await drag(card("Responded", "Globex"), column("Evaluated"));
    await refusal.getByText("job 987654 not found", { exact: true }).waitFor();
    await read.answered;

    const move = await toastsFromNow(page);
    await drag(card("Saved", "Umbrella"), column("Applied"));
    await move.getByText("Moved to Applied: Umbrella", { exact: true }).waitFor();
    await read.deliver();
    await card("Responded", "Globex").waitFor();
    await assertColumns({ Applied: ["Acme", "Initech", "Umbrella"], Evaluated: [], Saved: [] });
    await allowMoves();
    assert.equal((await server.call("get_job", { id: seeded("Globex").id })).status, "responded");
    assert.equal((await server.call("get_job", { id: seeded("Umbrella").id })).status, "applied");
  });

  it("scrolls a column when a card is held near its bottom edge, and not when one is picked up near its top", async () => {
    for (let i = 1; i <= 14; i++) {
      const id = await server.call("add_job_manual", {
        job: { url: `https://jobs.example.org/${i}`, company: `Filler ${i}`, title: "Analyst", location: "" },
      });
      await server.call("set_status", { id, status: "evaluated" });
    }
    await page.reload();
    await page.getByRole("heading", { level: 1, name: "Discover" }).waitFor();
    await page.keyboard.press("Control+2");
    await card("Evaluated", "Filler 14").waitFor();
    const body = column("Evaluated").locator(".scroll");
    assert.equal(await body.evaluate((element) => element.scrollTop), 0);
    await drag(
      card("Applied", "Initech"),
      body,
      async () => {
        await page.waitForFunction(
          () => document.querySelector('section[data-status="evaluated"] .scroll').scrollTop > 100,
        );
        await page.keyboard.press("Escape");
        await page.mouse.up();
      },
      (box) => ({ x: box.width / 2, y: box.height - 8 }),
    );
    await card("Applied", "Initech").waitFor();

    // A card picked up near the column's top, moving down, leaves it where it
    // is. Once the drag has begun, the pointer moves down once more within
    // the top band, and the frame after it would have scrolled.
    const scrolled = await body.evaluate((element) => element.scrollTop);
    const top = await body.boundingBox();
    await settled();
    await page.mouse.move(top.x + top.width / 2, top.y + 20);
    await page.mouse.down();
    await page.mouse.move(top.x + top.width / 2 + 4, top.y + 26, { steps: 3 });
    await page.locator("[data-job-id][data-dragging]").waitFor();
    await page.mouse.move(top.x + top.width / 2 + 4, top.y + 28);
    await page.evaluate(
      () => new Promise((frameDrawn) => requestAnimationFrame(() => requestAnimationFrame(frameDrawn))),
    );
    assert.equal(await body.evaluate((element) => element.scrollTop), scrolled);
    await page.keyboard.press("Escape");
    await page.mouse.up();
  });

  it("lets nothing in a column reach past its sides, long names included", async () => {
    const long = {
      url: "https://jobs.example.org/long",
      company: "Vandelay Industries International Import Export Holdings Limited",
      title: "Principal Engineer for Supercalifragilisticexpialidociousnessintegrationplatformservices and Tooling",
      location: "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, Wales, United Kingdom",
    };
    const id = await server.call("add_job_manual", { job: long });
    await server.call("set_status", { id, status: "evaluated" });
    await page.reload();
    await page.getByRole("heading", { level: 1, name: "Discover" }).waitFor();
    await page.keyboard.press("Control+2");
    await card("Evaluated", "Vandelay").waitFor();
    // Beyond this engine's overflow, nothing may reach into a column's side
    // padding either: another engine adds that padding again after it.
    const overflowing = await page.locator("[data-column-body]").evaluateAll((bodies) =>
      bodies
        .filter((body) => body.querySelector("[data-job-id]"))
        .flatMap((body) => {
          const style = getComputedStyle(body);
          const start = body.getBoundingClientRect().left + body.clientLeft;
          const left = start + parseFloat(style.paddingLeft);
          const right = start + body.clientWidth - parseFloat(style.paddingRight);
          const past = [...body.children].filter((child) => {
            const box = child.getBoundingClientRect();
            return box.left < left - 0.5 || box.right > right + 0.5;
          });
          const status = body.parentElement.dataset.status;
          return [
            ...(body.scrollWidth > body.clientWidth
              ? [`${status} scrolls: ${body.scrollWidth} > ${body.clientWidth}`]
              : []),
            ...past.map((child) => `${status}: ${child.getBoundingClientRect().width} wide past ${right - left}`),
          ];
        }),
    );
    assert.deepEqual(overflowing, []);
  });

  it("scrolls the board sideways when a card is held near its right edge", async () => {
    const board = page.getByTestId("pipeline-board");
    await drag(
      card("Applied", "Initech"),
      board,
      async () => {
        await page.waitForFunction(() => document.querySelector('[data-testid="pipeline-board"]').scrollLeft > 100);
        await page.keyboard.press("Escape");
        await page.mouse.up();
      },
      (box) => ({ x: box.width - 8, y: box.height / 2 }),
    );
    await board.evaluate((element) => element.scrollTo({ left: 0 }));
    await card("Applied", "Initech").waitFor();
  });

  it("draws the board's scroll bars dark in dark mode", async () => {
    const scheme = () => page.getByTestId("pipeline-board").evaluate((board) => getComputedStyle(board).colorScheme);
    await showScheme(page, "dark");
    assert.equal(await scheme(), "dark");
    await showScheme(page, "light");
    assert.equal(await scheme(), "light");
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
    await card("Responded", "Globex").waitFor();
    await saveScreenshots(page, "pipeline");
    await page.getByTestId("pipeline-board").evaluate((board) => board.scrollTo({ left: board.scrollWidth }));
    await saveInBothSchemes(page, "pipeline-closed");
    await page.getByTestId("pipeline-board").evaluate((board) => board.scrollTo({ left: 0 }));
    await drag(card("Responded", "Globex"), column("Evaluated"), async () => {
      await settled();
      await saveInBothSchemes(page, "pipeline-drag");
      await page.keyboard.press("Escape");
      await page.mouse.up();
    });
  });
});
