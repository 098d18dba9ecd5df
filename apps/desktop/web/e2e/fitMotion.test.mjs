// How the evaluation panel's score ring and dimension bars move, against
// `marrowin serve` with a loopback AI provider: sampled every animation
// frame, the ring's arc and each bar's fill follow a spring of mass 1 when
// they first appear and when a new score arrives, and stand at their values
// at once when the system asks for reduced motion.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { saveScreenshots } from "./screenshots.mjs";
import { openSession } from "./session.mjs";

const RING_SPRING = { stiffness: 120, damping: 22 };
const BAR_SPRING = { stiffness: 140, damping: 24 };
// The arc of the panel's ring: 270° of a circle in a 104-px square, drawn
// with a 9-px stroke.
const RING_SIZE = 104;
const RING_ARC = 0.75 * 2 * Math.PI * ((RING_SIZE - 9) / 2);

const verdict = (note) => ({ verdict: "PASS", note });
const evaluation = ([technical, experience, behavioral, career]) => ({
  summary: "The platform work lines up.",
  gates: { eligibility: verdict("Eligible"), language: verdict("English"), location: verdict("Remote") },
  dimensions: {
    technical: { score: technical, rationale: "Kubernetes and Terraform." },
    experience: { score: experience, rationale: "Six years of platform work." },
    behavioral: { score: behavioral, rationale: "Small teams." },
    career: { score: career, rationale: "The staff track." },
  },
  strengths: ["Runs the same stack today"],
  gaps: ["Little Go experience"],
  red_flags: [],
  legitimacy: { risk: "low", signals: [] },
  keywords: ["Kubernetes"],
});
// One answer per scoring, in turn.
const [FIRST, SECOND, LAST] = [
  [88, 82, 76, 84],
  [42, 58, 35, 50],
  [70, 64, 81, 77],
].map(evaluation);
// A blocker among the gates makes the job ineligible, whatever its scores.
const INELIGIBLE = { ...SECOND, gates: { ...SECOND.gates, eligibility: { verdict: "FAIL", note: "Visa" } } };
const SCORINGS = [FIRST, SECOND, INELIGIBLE, LAST];

// Every animation frame, how far the panel's ring and bars are drawn: the
// arc's dash length in pixels and each fill's share of its track, or null
// while the panel is not shown. `time` is when the frame began and `now`
// when the sample was read, later on a busy page.
function sampleEveryFrame() {
  window.__frames = [];
  const share = (fill) => fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width;
  const sample = (time) => {
    const arc = document.querySelector(`article svg[width="104"] circle:last-of-type`);
    const fills = [...document.querySelectorAll('[data-testid="dimension-fill"]')];
    window.__frames.push({
      time,
      now: performance.now(),
      arc: arc ? parseFloat(getComputedStyle(arc).strokeDasharray) : null,
      bars: fills.length ? fills.map(share) : null,
    });
    requestAnimationFrame(sample);
  };
  requestAnimationFrame(sample);
}

// Where a spring of mass 1, let go at rest at 0 toward 1, stands `ms`
// milliseconds later: integrated once in steps of 0.1 ms, then looked up.
function springCurve({ stiffness, damping }) {
  const step = 0.1;
  const positions = [];
  let [position, speed] = [0, 0];
  for (let ms = 0; ms <= 2000; ms += step) {
    positions.push(position);
    speed += (-stiffness * (position - 1) - damping * speed) * (step / 1000);
    position += speed * (step / 1000);
  }
  return (ms) => (ms <= 0 ? 0 : positions[Math.min(positions.length - 1, Math.round(ms / step))]);
}

// How far a movement from `from` to `to`, sampled as (time, now, value)
// frames, strays from the spring. The value read in a frame was worked out
// at some moment between the start of the frame before and the reading, so
// the spring's span over that stretch counts; the movement may have begun
// at any moment from shortly before the last frame seen at rest to the
// first one seen moving, and the best start counts.
function strayFromSpring(frames, from, to, spring) {
  const at = springCurve(spring);
  const progress = frames.map(({ time, now, value }) => ({ time, now, done: (value - from) / (to - from) }));
  const moved = progress.findIndex(({ done }) => Math.abs(done) > 0.002);
  assert.ok(moved > 0, "the drawing was seen at rest before it moved");
  const [rest, firstMoving] = [progress[moved - 1], progress[moved]];
  const watched = progress.slice(moved - 1).filter(({ time }) => time <= firstMoving.time + 600);
  const strayFrom = (start) =>
    Math.max(
      ...watched.slice(1).map(({ now, done }, index) => {
        const [low, high] = [at(watched[index].time - start), at(now - start)];
        return done < low ? low - done : done > high ? done - high : 0;
      }),
    );
  let best = { stray: Infinity };
  for (let start = rest.time - 20; start <= firstMoving.now; start += 0.25) {
    const stray = strayFrom(start);
    if (stray < best.stray) best = { stray, start };
  }
  const nearest = (ms) =>
    watched.reduce((near, frame) =>
      Math.abs(frame.time - best.start - ms) < Math.abs(near.time - best.start - ms) ? frame : near,
    );
  const told = (frame) => {
    const ms = frame.time - best.start;
    return `${ms.toFixed(0)} ms: ${(100 * frame.done).toFixed(0)} % (the spring ${(100 * at(ms)).toFixed(0)} %)`;
  };
  return { stray: best.stray, story: [nearest(100), nearest(200)].map(told).join(", ") };
}

let session;
let server;
let page;
let jobId;

// The arc's length and the bars' shares that the stored evaluation draws.
async function drawnNow() {
  const { stored, evaluation } = await server.call("latest_evaluation", { jobId });
  return {
    id: stored.id,
    // An ineligible job has no score, and its arc is whole.
    arc: stored.band === "Ineligible" ? RING_ARC : (RING_ARC * stored.score) / 100,
    bars: Object.values(evaluation.dimensions).map(({ score }) => score / 100),
  };
}

// Presses the scoring button and waits until the new evaluation is stored;
// the frames are sampled from the press on. Answers what it draws.
async function scoreWith(button) {
  const before = await server.call("latest_evaluation", { jobId });
  await page.evaluate(() => window.__frames.splice(0));
  await page.getByRole("button", { name: button, exact: true }).click();
  for (;;) {
    const now = await server.call("latest_evaluation", { jobId });
    if (now && now.stored.id !== before?.stored.id) return await drawnNow();
    await sleep(50);
  }
}

// Every frame sampled since the last call, once the ring and the bars stand
// at `end`.
async function framesUntil(end) {
  await page.waitForFunction(
    (end) => {
      const last = window.__frames.at(-1);
      return (
        last?.arc != null &&
        Math.abs(last.arc - end.arc) < 0.05 &&
        last.bars.every((share, index) => Math.abs(share - end.bars[index]) < 0.002)
      );
    },
    end,
    { timeout: 30_000 },
  );
  return await page.evaluate(() => window.__frames.splice(0));
}

const near = (value, end) => Math.abs(value - end) < 0.05;

// How far a drawing may stray from its spring. A loaded machine draws late
// frames and reads them a little off (up to about 0.06 seen); a fixed ease
// curve strays 0.13 and more.
const STRAY_ALLOWED = 0.08;

// Asserts that the ring and each bar moved from `start` to `end` on their springs.
function assertSprings(frames, start, end) {
  const arcs = frames.map(({ time, now, arc }) => ({ time, now, value: arc ?? start.arc }));
  const ring = strayFromSpring(arcs, start.arc, end.arc, RING_SPRING);
  assert.ok(ring.stray < STRAY_ALLOWED, `the arc strays ${ring.stray.toFixed(3)} from its spring; ${ring.story}`);
  end.bars.forEach((share, index) => {
    const fills = frames.map(({ time, now, bars }) => ({ time, now, value: bars?.[index] ?? start.bars[index] }));
    const bar = strayFromSpring(fills, start.bars[index], share, BAR_SPRING);
    assert.ok(
      bar.stray < STRAY_ALLOWED,
      `bar ${index + 1} strays ${bar.stray.toFixed(3)} from its spring; ${bar.story}`,
    );
  });
}

before(async () => {
  let scorings = 0;
  session = await openSession({ ai: { job_evaluation: () => SCORINGS[scorings++] } });
  ({ server, page } = session);
  await server.call("save_profile", { profile: { name: "Ada", skills: ["Kubernetes", "Terraform"] } });
  await server.call("save_ai_settings", { config: { provider: "ollama", model: "m-1", base_url: session.ai.baseUrl } });
  jobId = await server.call("add_job_manual", {
    job: {
      url: "https://acme.example/jobs/1",
      company: "Acme",
      title: "Platform Engineer",
      description: "Build and run the platform. ".repeat(20),
    },
  });
  await server.call("set_status", { id: jobId, status: "new" });
  await page.addInitScript(sampleEveryFrame);
  await page.goto(server.url);
  await page.getByRole("heading", { level: 2, name: "Platform Engineer" }).waitFor();
});

after(() => session?.close());

describe("The fit display's movement", () => {
  it("grows the ring's arc and the bars' fills from nothing on their springs", async () => {
    const end = await scoreWith("Score this job");
    const frames = await framesUntil(end);
    assertSprings(frames, { arc: 0, bars: end.bars.map(() => 0) }, end);
  });

  it("moves them from the old score to the new one on the same springs", async () => {
    const start = await drawnNow();
    const end = await scoreWith("Score again");
    assertSprings(await framesUntil(end), start, end);
  });

  it("saves screenshots of the settled panel", async () => {
    await saveScreenshots(page, "evaluation-panel", () =>
      page.getByText(/^Scored by /).evaluate((summary) => summary.scrollIntoView({ block: "center" })),
    );
  });

  it("draws an ineligible job's whole arc at once", async () => {
    const start = await drawnNow();
    const end = await scoreWith("Score again");
    const frames = await framesUntil(end);
    const between = frames.filter(({ arc }) => arc !== null && !near(arc, start.arc) && !near(arc, end.arc));
    assert.deepEqual(between, [], "the arc is never drawn part of the way");
    await page.locator("article").getByText("Ineligible", { exact: true }).waitFor();
  });

  it("draws them at their values at once when the system asks for reduced motion", async () => {
    await page.emulateMedia({ reducedMotion: "reduce" });
    await page.reload();
    // Scored, the job has left the new ones.
    await page.getByRole("tab", { name: "All" }).click();
    const shown = await drawnNow();
    const appearing = await framesUntil(shown);
    const changed = await scoreWith("Score again");
    const changing = await framesUntil(changed);
    await page.emulateMedia({ reducedMotion: "no-preference" });

    const drawnOtherwise = (frame, ends) =>
      frame.arc !== null &&
      (!ends.some((end) => near(frame.arc, end.arc)) ||
        frame.bars?.some((share, index) => !ends.some((end) => Math.abs(share - end.bars[index]) < 0.002)));
    assert.deepEqual(
      appearing.filter((frame) => drawnOtherwise(frame, [shown])),
      [],
      "the panel appears drawn whole",
    );
    assert.deepEqual(
      changing.filter((frame) => drawnOtherwise(frame, [shown, changed])),
      [],
      "a new score replaces the old one at once",
    );
  });
});
