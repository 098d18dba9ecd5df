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
// - drag start: the same for each drag that follows, which the figures below
//   measure too;
// - drag frame: the longest and the median frame interval while the card
//   is carried across the board, up to the last frame before the release;
// - release frame: the frame interval that the release falls in;
// - drop: from the release to the start of the first frame after the one
//   that drew the card in its new column;
// - after drop: the longest frame interval in the 2 s after that frame,
//   where a reload of the whole board would show.
//
// A frame interval is the time between two animation frames: 16.7 ms means
// that no frame was dropped. The programs compared and the board sizes take
// turns within each round; medians are printed, and ratios taken round by
// round.
//
// A drop lands in one frame or the next, so a single drop's figure is
// coarse; with `--drops N` each board carries N cards, one after the other,
// from Saved to Evaluated, and a round's figures for dragging and dropping
// are the medians over them.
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
const BOARD_STATUSES = [
  "saved", "evaluated", "applied", "responded", "assessment", "interview", "offer", "hired",
  "rejected", "discarded", "skip",
];
const PROGRAMS = [{ name: "build", binary: join(build, "bin/marrowin") }];
if (options.baseline) PROGRAMS.push({ name: "baseline", binary: resolve(options.baseline) });

function serve(binary, dataDir) {
  process.env.MARROWIN_BINARY = binary;
  return startServe({ MARROWIN_DATA_DIR: dataDir });
}

// A data folder with `count` jobs over the board's columns, half of them
// saved, so that the card is dragged out of a long column. Each job has a
// link of its own: jobs added by hand in the same millisecond without one
// would be taken for the same job.
async function seededFolder(count) {
  const folder = mkdtempSync(join(tmpdir(), `marrowin-board-${count}-`));
  const server = await serve(PROGRAMS[0].binary, folder);
  const add = async (i) => {
    const job = { url: `https://jobs.example.org/${i}`, company: `Company ${i}`, title: `Engineer ${i} of the platform team`, location: i % 3 ? "Berlin" : "" };
    const id = await server.call("add_job_manual", { job });
    await server.call("set_status", { id, status: i % 2 ? "saved" : BOARD_STATUSES[(i / 2) % BOARD_STATUSES.length] });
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
  const frame = () => {
    window.__frames.push(performance.now());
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
}

const intervalsWithin = (frames, from, to) => {
  const gaps = [];
  for (let i = 1; i < frames.length; i++) if (frames[i] > from && frames[i - 1] < to) gaps.push(frames[i] - frames[i - 1]);
  return gaps;
};
// The start of the frame after the one that drew what the page held at `at`.
const drawnBy = (frames, at) => frames.filter((time) => time > at)[1];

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

    const target = await page.locator('section[data-status="evaluated"]').boundingBox();
    // Picks up the first card of Saved and passes the drag threshold; answers
    // that card's job id.
    const pickUp = async () => {
      const from = page.locator('section[data-status="saved"] [data-job-id]').first();
      const source = await from.boundingBox();
      const start = { x: source.x + source.width / 2, y: source.y + source.height / 2 };
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
      await page.mouse.move(start.x + 6, start.y + 6, { steps: 3 });
      await page.waitForTimeout(400);
      return from.getAttribute("data-job-id");
    };
    await pickUp();
    await page.keyboard.press("Escape");
    await page.mouse.up();
    await page.waitForTimeout(500);
    const firstDrag = await pageState(page);
    const firstDownAt = firstDrag.pointer.find((event) => event.type === "pointerdown").at;
    const after = (events, type, at) => events.find((event) => event.type === type && event.at > at).at;
    const firstThresholdAt = after(firstDrag.pointer, "pointermove", firstDownAt);

    // Each drop carries the first card of Saved over to Evaluated.
    const drops = [];
    for (let i = 0; i < Number(options.drops); i++) {
      const id = await pickUp();
      await page.mouse.move(target.x + target.width / 2, target.y + 140, { steps: 30 });
      await page.waitForTimeout(200);
      await page.evaluate((jobId) => window.__watch(`section[data-status="evaluated"] [data-job-id="${jobId}"]`, 1), id);
      await page.mouse.up();
      await until(page, () => window.__seen !== null);
      await page.waitForTimeout(3000);
      const dropped = await pageState(page);

      const downAt = dropped.pointer.findLast((event) => event.type === "pointerdown").at;
      const thresholdAt = after(dropped.pointer, "pointermove", downAt);
      const sweepFrom = dropped.pointer.filter((event) => event.type === "pointermove" && event.at > downAt)[3].at;
      const upAt = after(dropped.pointer, "pointerup", downAt);
      // The frame that the release falls in belongs to the drop.
      const lastCarried = dropped.frames.findLast((time) => time <= upAt);
      const moveGaps = intervalsWithin(dropped.frames, sweepFrom, lastCarried);
      const dropDrawn = drawnBy(dropped.frames, dropped.seen);
      drops.push({
        dragStart: Math.max(...intervalsWithin(dropped.frames, thresholdAt, thresholdAt + 300)),
        dragFrameMax: Math.max(...moveGaps),
        dragFrameMedian: median(moveGaps),
        releaseFrame: Math.max(...intervalsWithin(dropped.frames, upAt, upAt)),
        drop: dropDrawn - upAt,
        afterDrop: Math.max(...intervalsWithin(dropped.frames, dropDrawn, dropDrawn + 2000)),
      });
    }
    const perDrop = Object.fromEntries(Object.keys(drops[0]).map((name) => [name, median(drops.map((d) => d[name]))]));
    return {
      opening: drawnBy(opened.frames, opened.seen) - opened.answer,
      firstDragStart: Math.max(...intervalsWithin(firstDrag.frames, firstThresholdAt, firstThresholdAt + 300)),
      ...perDrop,
    };
  } finally {
    await browser.close();
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

const FIGURES = ["opening", "firstDragStart", "dragStart", "dragFrameMax", "dragFrameMedian", "releaseFrame", "drop", "afterDrop"];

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
console.log(`medians of ${options.rounds} rounds`.padEnd(20) + FIGURES.map((name) => name.padStart(16)).join(""));
for (const [key, runs] of results) {
  console.log(key.padEnd(20) + FIGURES.map((name) => ms(median(runs.map((run) => run[name]))).padStart(16)).join(""));
}
// Ratios round by round: each program's 2,000 cards against its 60, and the
// build against the baseline at each size.
const ratio = (title, a, b, figure) => {
  const pairs = results.get(a).map((run, i) => run[figure] / results.get(b)[i][figure]);
  console.log(`${title.padEnd(44)} median ${median(pairs).toFixed(2)}  (min ${Math.min(...pairs).toFixed(2)}, max ${Math.max(...pairs).toFixed(2)})`);
};
for (const { name } of PROGRAMS) ratio(`${name}: drop at 2000 / at 60`, `${name} 2000`, `${name} 60`, "drop");
if (options.baseline) {
  for (const figure of FIGURES) ratio(`build / baseline at 2000, ${figure}`, "build 2000", "baseline 2000", figure);
}
