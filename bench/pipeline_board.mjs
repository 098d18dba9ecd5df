// The Pipeline board in headless Chromium against `marrowin serve`, at 2,000
// cards and at 60:
//
// - opening: from the moment the page has read the board's answer to the
//   start of the first frame after the one that drew every card, so the
//   render, the layout and the paint of all cards are in it;
// - first drag start: the longest frame interval in the 300 ms after the
//   pointer passes the drag threshold, for the first drag after opening the
//   board (which also runs the drag code for the first time; that drag is
//   called off with Escape);
//
// and for each of three drops: out of the longest column (Saved, half the
// cards) into Evaluated, out of Evaluated (a fifth of the cards) into the
// empty Responded, and out of Evaluated into Applied (another fifth):
//
// - drag start: the same as the first drag start, for this drag;
// - drag frame: the longest and the median frame interval while the card
//   is carried across the board, up to the last frame before the release;
// - release frame: the frame interval that the release falls in;
// - drop: from the release to the end of the first animation frame in which
//   the card sits inside its new column (the start of the frame after it);
// - after drop: the longest frame interval in the 2 s after that frame,
//   where a reload of the whole board would show.
//
// A frame interval is the time between two animation frames: 16.7 ms means
// that no frame was dropped. The programs compared and the board sizes take
// turns within each round; medians are printed, and ratios taken round by
// round.
//
// A drop lands in one frame or the next, so a single drop's figure is
// coarse; with `--drops N` each board makes each drop N times, and a
// round's figures for a drop are the medians over them. After every drop
// the card is carried back, so that each starts from the same board.
//
//   node bench/pipeline_board.mjs [--build build] [--baseline OTHER/bin/marrowin] [--rounds 5] [--drops 1]
//
// `--baseline` names a second Marrowin (for instance an installed tree of an
// earlier build) whose page is measured in turn with the build's.
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";

const { values: options } = parseArgs({
  options: {
    build: { type: "string", default: "build" },
    baseline: { type: "string" },
    rounds: { type: "string", default: "5" },
    drops: { type: "string", default: "1" },
  },
});
const build = resolve(options.build);
// The browser helpers of the page's own tests, beside the packages they use.
const helpers = join(build, "apps/desktop/web/page/e2e");
const { startServe } = await import(join(helpers, "serve.mjs"));
const { launchBrowser } = await import(join(helpers, "browser.mjs"));

const SIZES = [2000, 60];
// The columns beside Saved, Evaluated and Applied that hold a few cards;
// Responded stays empty.
const OTHER_STATUSES = ["assessment", "interview", "offer", "hired", "rejected", "discarded", "skip"];
const DROPS = [
  { name: "saved → evaluated", from: "saved", to: "evaluated" },
  { name: "evaluated → empty responded", from: "evaluated", to: "responded" },
  { name: "evaluated → long applied", from: "evaluated", to: "applied" },
];
const PROGRAMS = [{ name: "build", binary: join(build, "bin/marrowin") }];
if (options.baseline) PROGRAMS.push({ name: "baseline", binary: resolve(options.baseline) });

function serve(binary, dataDir) {
  process.env.MARROWIN_BINARY = binary;
  return startServe({ MARROWIN_DATA_DIR: dataDir });
}

// The status of the `i`th job seeded: half of them saved, a fifth each
// evaluated and applied, and the tenth left over spread over the columns
// after Responded.
function seededStatus(i) {
  if (i % 2) return "saved";
  const rest = i / 2;
  if (rest % 5 < 2) return "evaluated";
  if (rest % 5 < 4) return "applied";
  return OTHER_STATUSES[Math.floor(rest / 5) % OTHER_STATUSES.length];
}

// A data folder with `count` jobs over the board's columns. Each job has a
// link of its own: jobs added by hand in the same millisecond without one
// would be taken for the same job.
async function seededFolder(count) {
  const folder = mkdtempSync(join(tmpdir(), `marrowin-board-${count}-`));
  const server = await serve(PROGRAMS[0].binary, folder);
  const add = async (i) => {
    const job = { url: `https://jobs.example.org/${i}`, company: `Company ${i}`, title: `Engineer ${i} of the platform team`, location: i % 3 ? "Berlin" : "" };
    const id = await server.call("add_job_manual", { job });
    await server.call("set_status", { id, status: seededStatus(i) });
  };
  for (let i = 0; i < count; i += 16) {
    await Promise.all(Array.from({ length: Math.min(16, count - i) }, (_, k) => add(i + k)));
  }
  await server.stop();
  return folder;
}

// Runs in the page before its own script: notes when the board's answer has
// been read, every animation frame, every pointer event, and when a watched
// condition on the page first holds (checked after every change of it).
function instrument() {
  const fetchOriginal = window.fetch;
  window.fetch = async (input, init) => {
    const response = await fetchOriginal(input, init);
    if (typeof init?.body === "string" && init.body.includes('"limit":2000')) {
      const text = response.text.bind(response);
      response.text = async () => {
        const body = await text();
        window.__boardAnswer = performance.now();
        return body;
      };
    }
    return response;
  };
  window.__frames = [];
  window.__placed = null;
  const frame = () => {
    const now = performance.now();
    window.__frames.push(now);
    if (window.__placed?.()) {
      window.__seen = now;
      window.__placed = null;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  window.__pointer = [];
  for (const type of ["pointerdown", "pointermove", "pointerup"]) {
    window.addEventListener(type, () => window.__pointer.push({ type, at: performance.now() }), { capture: true });
  }
  window.__watch = (selector, count) => {
    window.__seen = null;
    const observer = new MutationObserver(() => {
      if (document.querySelectorAll(selector).length < count) return;
      window.__seen = performance.now();
      observer.disconnect();
    });
    observer.observe(document.body, { childList: true, subtree: true });
  };
  // Notes the first animation frame in which the card of job `id` sits
  // inside the body of the column of `status`.
  window.__watchPlaced = (status, id) => {
    window.__seen = null;
    window.__placed = () => {
      const body = document.querySelector(`section[data-status="${status}"] [data-column-body]`);
      const card = body?.querySelector(`[data-job-id="${id}"]`);
      if (!card) return false;
      const [outer, inner] = [body.getBoundingClientRect(), card.getBoundingClientRect()];
      return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
    };
  };
}

const intervalsWithin = (frames, from, to) => {
  const gaps = [];
  for (let i = 1; i < frames.length; i++) if (frames[i] > from && frames[i - 1] < to) gaps.push(frames[i] - frames[i - 1]);
  return gaps;
};
// The start of the frame after the one that drew what the page held at `at`.
const drawnBy = (frames, at) => frames.filter((time) => time > at)[1];
// The start of the frame after the one that began at `frame`.
const frameAfter = (frames, frame) => frames.find((time) => time > frame);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const pageState = (page) =>
  page.evaluate(() => ({
    answer: window.__boardAnswer,
    seen: window.__seen,
    frames: window.__frames.slice(),
    pointer: window.__pointer.slice(),
  }));

async function until(page, predicate) {
  await page.waitForFunction(predicate, undefined, { timeout: 120_000 });
}

async function measure(program, seeded, size) {
  const folder = mkdtempSync(join(tmpdir(), "marrowin-board-run-"));
  cpSync(seeded, folder, { recursive: true });
  const server = await serve(program.binary, folder);
  const browser = await launchBrowser();
  const { page } = browser;
  try {
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.addInitScript(instrument);
    await page.goto(server.url);
    await page.getByRole("heading", { name: "Discover" }).waitFor();
    await page.evaluate((count) => window.__watch("[data-job-id]", count), size);
    await page.keyboard.press("Control+2");
    await until(page, () => window.__seen !== null);
    await page.waitForTimeout(3000);
    const opened = await pageState(page);

    // Picks up the first card of the column of `status` (or the card of job
    // `id` there) and passes the drag threshold; answers the card's job id.
    const pickUp = async (status, id) => {
      const card = id ? `[data-job-id="${id}"]` : "[data-job-id]";
      const from = page.locator(`section[data-status="${status}"] ${card}`).first();
      await from.scrollIntoViewIfNeeded();
      const source = await from.boundingBox();
      const start = { x: source.x + source.width / 2, y: source.y + source.height / 2 };
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
      await page.mouse.move(start.x + 6, start.y + 6, { steps: 3 });
      await page.waitForTimeout(400);
      return from.getAttribute("data-job-id");
    };
    // Carries the card picked up to the column of `status`, and releases it
    // once `beforeRelease` is done.
    const carryTo = async (status, beforeRelease = async () => {}) => {
      const target = await page.locator(`section[data-status="${status}"]`).boundingBox();
      await page.mouse.move(target.x + target.width / 2, target.y + 140, { steps: 30 });
      await page.waitForTimeout(200);
      await beforeRelease();
      await page.mouse.up();
    };
    await pickUp("saved");
    await page.keyboard.press("Escape");
    await page.mouse.up();
    await page.waitForTimeout(500);
    const firstDrag = await pageState(page);
    const firstDownAt = firstDrag.pointer.find((event) => event.type === "pointerdown").at;
    const after = (events, type, at) => events.find((event) => event.type === type && event.at > at).at;
    const firstThresholdAt = after(firstDrag.pointer, "pointermove", firstDownAt);

    // Measures one drop of the first card of `from` on `to`, then carries
    // the card back, unmeasured.
    const measureDrop = async ({ from, to }) => {
      const id = await pickUp(from);
      await carryTo(to, () => page.evaluate(([status, jobId]) => window.__watchPlaced(status, jobId), [to, id]));
      await until(page, () => window.__seen !== null);
      await page.waitForTimeout(3000);
      const dropped = await pageState(page);

      await pickUp(to, id);
      await carryTo(from);
      await page.locator(`section[data-status="${from}"] [data-job-id="${id}"]`).waitFor();
      await page.waitForTimeout(1000);

      const downAt = dropped.pointer.findLast((event) => event.type === "pointerdown").at;
      const thresholdAt = after(dropped.pointer, "pointermove", downAt);
      const sweepFrom = dropped.pointer.filter((event) => event.type === "pointermove" && event.at > downAt)[3].at;
      const upAt = after(dropped.pointer, "pointerup", downAt);
      // The frame that the release falls in belongs to the drop.
      const lastCarried = dropped.frames.findLast((time) => time <= upAt);
      const moveGaps = intervalsWithin(dropped.frames, sweepFrom, lastCarried);
      const dropDrawn = frameAfter(dropped.frames, dropped.seen);
      return {
        dragStart: Math.max(...intervalsWithin(dropped.frames, thresholdAt, thresholdAt + 300)),
        dragFrameMax: Math.max(...moveGaps),
        dragFrameMedian: median(moveGaps),
        releaseFrame: Math.max(...intervalsWithin(dropped.frames, upAt, upAt)),
        drop: dropDrawn - upAt,
        afterDrop: Math.max(...intervalsWithin(dropped.frames, dropDrawn, dropDrawn + 2000)),
      };
    };
    const perDrop = {};
    for (const drop of DROPS) {
      const runs = [];
      for (let i = 0; i < Number(options.drops); i++) runs.push(await measureDrop(drop));
      perDrop[drop.name] = Object.fromEntries(DROP_FIGURES.map((name) => [name, median(runs.map((run) => run[name]))]));
    }
    return {
      opening: drawnBy(opened.frames, opened.seen) - opened.answer,
      firstDragStart: Math.max(...intervalsWithin(firstDrag.frames, firstThresholdAt, firstThresholdAt + 300)),
      perDrop,
    };
  } finally {
    await browser.close();
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

const BOARD_FIGURES = ["opening", "firstDragStart"];
const DROP_FIGURES = ["dragStart", "dragFrameMax", "dragFrameMedian", "releaseFrame", "drop", "afterDrop"];

const seeded = new Map();
for (const size of SIZES) seeded.set(size, await seededFolder(size));
const results = new Map();
const record = (key, figures) => {
  if (!results.has(key)) results.set(key, []);
  results.get(key).push(figures);
};
try {
  const rounds = Number(options.rounds);
  for (let round = 0; round < rounds; round++) {
    // Which program goes first alternates from round to round.
    const order = round % 2 ? [...PROGRAMS].reverse() : PROGRAMS;
    for (const program of order) {
      for (const size of SIZES) record(`${program.name} ${size}`, await measure(program, seeded.get(size), size));
    }
    process.stderr.write(`round ${round + 1} of ${rounds} done\n`);
  }
} finally {
  for (const folder of seeded.values()) rmSync(folder, { recursive: true, force: true });
}

const ms = (value) => `${value.toFixed(1).padStart(8)} ms`;
// One table of medians: a row for each program and size, a column for each
// of `figures`, read from a run by `of`.
const table = (title, figures, of) => {
  console.log(title.padEnd(36) + figures.map((name) => name.padStart(16)).join(""));
  for (const [key, runs] of results) {
    console.log(`  ${key}`.padEnd(36) + figures.map((name) => ms(median(runs.map((run) => of(run)[name]))).padStart(16)).join(""));
  }
};
table(`medians of ${options.rounds} rounds`, BOARD_FIGURES, (run) => run);
for (const { name } of DROPS) table(`drop ${name}`, DROP_FIGURES, (run) => run.perDrop[name]);
// Ratios round by round: each program's 2,000 cards against its 60, and the
// build against the baseline at each size.
const ratio = (title, a, b, of) => {
  const pairs = results.get(a).map((run, i) => of(run) / of(results.get(b)[i]));
  console.log(`${title.padEnd(64)} median ${median(pairs).toFixed(2)}  (min ${Math.min(...pairs).toFixed(2)}, max ${Math.max(...pairs).toFixed(2)})`);
};
for (const { name } of PROGRAMS) {
  for (const drop of DROPS) {
    ratio(`${name}: drop ${drop.name}, at 2000 / at 60`, `${name} 2000`, `${name} 60`, (run) => run.perDrop[drop.name].drop);
  }
}
if (options.baseline) {
  for (const figure of BOARD_FIGURES) ratio(`build / baseline at 2000, ${figure}`, "build 2000", "baseline 2000", (run) => run[figure]);
  for (const drop of DROPS) {
    for (const figure of DROP_FIGURES) {
      ratio(`build / baseline at 2000, ${drop.name}, ${figure}`, "build 2000", "baseline 2000", (run) => run.perDrop[drop.name][figure]);
    }
  }
}
