// Discover at the window's large and smallest sizes, against `marrowin
// serve` with a loopback AI provider: a new job in several places, with a
// long link in its posting, scored by a model with a long name that has no
// place to break, with its detail pane open, and a new job whose title is
// one long word. Nothing
// in the header, the list or the pane may run out of view, the filter field
// keeps its width, and the stepper, Save and Skip and the fit card must stay
// usable.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { saveInBothSchemes } from "./screenshots.mjs";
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
  keywords: ["Kubernetes", "Terraform", "Go", "Postgres", "SRE", `Kubernetes${"OperatorDevelopment".repeat(4)}`],
};

// 93 characters without a space, hyphen or slash.
const LONG_MODEL = `qwen${"InstructFinetuned".repeat(5)}Q4KM`;
// A German job title is often one word.
const LONG_TITLE = "Kundenbetreuungsmitarbeiterinnenweiterbildungsbeauftragte";
const APPLY_LINK = `https://careers.acme.example/apply?${"utm_source=board&ref=".repeat(6)}platform`;

let session;
let server;
let page;

// Whether the element's box lies within the box of `container`.
async function inside(locator, container) {
  const [box, bounds] = [await locator.boundingBox(), await container.boundingBox()];
  return box.x >= bounds.x - 0.5 && box.x + box.width <= bounds.x + bounds.width + 0.5;
}

// The texts inside `area` whose words run past the side of the box that
// holds them (their nearest ancestor that is not inline) or of the area.
// A box that clips its text, such as a chip cut with an ellipsis, counts
// with its own edges.
const textsPastEdges = (area) =>
  area.evaluate((root) => {
    const contentBox = (element) => {
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      return [box.left + parseFloat(style.paddingLeft), box.right - parseFloat(style.paddingRight)];
    };
    const holder = (text) => {
      let element = text.parentElement;
      while (element !== root && getComputedStyle(element).display === "inline") element = element.parentElement;
      return element;
    };
    const words = (text) =>
      [...text.textContent.matchAll(/\S+/g)].flatMap((word) => {
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        return [...range.getClientRects()];
      });
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    const past = [];
    for (let text = walker.nextNode(); text; text = walker.nextNode()) {
      const box = holder(text);
      const clips = getComputedStyle(box).overflowX !== "visible";
      // Word by word: spaces kept at a line's end hang past it unseen.
      const shown = clips ? [box.getBoundingClientRect()] : words(text);
      const edges = clips ? [contentBox(root)] : [contentBox(box), contentBox(root)];
      for (const [left, right] of edges) {
        if (shown.some((rect) => rect.left < left - 0.5 || rect.right > right + 0.5)) past.push(text.textContent);
      }
    }
    return past;
  });

// The stepper's steps in order, each with the line it stands on (from 1),
// whether it starts that line, and whether a connector is drawn before it:
// one that the page paints where it lies, not one hidden or clipped away.
const stepperLines = () =>
  page.getByRole("list", { name: "Application progress" }).evaluate((list) => {
    const drawn = (mark) => {
      const box = mark.getBoundingClientRect();
      return document.elementsFromPoint(box.x + box.width / 2, box.y + box.height / 2).includes(mark);
    };
    let line = 0;
    let lineTop = -Infinity;
    return [...list.querySelectorAll("li")].map((item) => {
      const step = item.querySelector("button").getBoundingClientRect();
      const lineStart = step.top > lineTop + 1;
      if (lineStart) [line, lineTop] = [line + 1, step.top];
      const mark = item.querySelector("[aria-hidden]");
      return {
        label: item.textContent,
        line,
        top: step.top,
        bottom: step.bottom,
        lineStart,
        connector: mark && drawn(mark) ? "a connector" : "no connector",
      };
    });
  });

// The line of the stepper whose steps span the height `y`.
const lineAt = (steps, y) => steps.find((step) => step.top <= y && y <= step.bottom)?.line;

before(async () => {
  session = await openSession({ ai: { job_evaluation: EVALUATION } });
  ({ server, page } = session);
  await server.call("save_profile", { profile: { name: "Ada", skills: ["Kubernetes", "Terraform"] } });
  await server.call("save_ai_settings", {
    config: { provider: "ollama", model: LONG_MODEL, base_url: session.ai.baseUrl },
  });
  const job = {
    url: "https://acme.example/jobs/1",
    company: "Acme Cloud",
    title: "Senior Platform Engineer",
    location: "Berlin, Germany; Munich, Germany; Hamburg, Germany; Remote within the European Union",
  };
  const id = await server.call("add_job_manual", {
    job: { ...job, description: `${"Build and run the platform. ".repeat(20)}\nApply at ${APPLY_LINK}` },
  });
  await server.call("evaluate_job", { jobId: id });
  await server.call("set_status", { id, status: "new" });
  const unscored = await server.call("add_job_manual", {
    job: { url: "https://acme.example/jobs/2", company: "Acme Cloud", title: LONG_TITLE, description: "Betreuen." },
  });
  await server.call("set_status", { id: unscored, status: "new" });
});

after(() => session?.close());

// Opens Discover at the size given, with the scored job's pane filled in.
async function openAt(width, height) {
  await page.setViewportSize({ width, height });
  await page.goto(server.url);
  const article = page.locator("article");
  await page.getByRole("heading", { level: 2, name: "Senior Platform Engineer" }).waitFor();
  await article.getByText("Strong Fit").waitFor();
  return { article, pane: article.locator("xpath=..") };
}

const SIZES = [
  [1440, 900],
  [980, 640],
  [1024, 700],
];
const SMALL_SIZES = SIZES.filter(([width]) => width < 1100);
// The narrowest window whose header still holds the modes.
const HEADER_SIZES = [...SIZES, [1180, 800]];

describe("Discover at the window's sizes", () => {
  for (const [width, height] of HEADER_SIZES) {
    it(`keeps the filter field at its width beside the header's other controls at ${width}×${height}`, async () => {
      await openAt(width, height);
      const header = page.locator("main header");
      assert.ok(await header.evaluate((bar) => bar.scrollWidth <= bar.clientWidth), "the header's controls fit");
      const filter = page.getByRole("textbox", { name: "Filter jobs" });
      assert.equal(Math.round((await filter.boundingBox()).width), 224, "the filter field keeps its width");
      const remote = page.getByText("Remote only", { exact: true });
      assert.ok((await remote.boundingBox()).height <= 20, "Remote only stays on one line");
      const scan = page.getByRole("button", { name: "Check for new jobs" });
      assert.ok(await scan.evaluate((button) => button.scrollWidth <= button.clientWidth), "the scan label is whole");
      for (const mode of ["New", "Shortlist", "All"]) await page.getByRole("tab", { name: mode }).waitFor();
    });
  }

  for (const [width, height] of SIZES) {
    it(`keeps long names, places, keywords and links inside the list and the pane at ${width}×${height}`, async () => {
      const { article, pane } = await openAt(width, height);
      await article.getByText(`Scored by ${LONG_MODEL} against your profile`).waitFor();
      assert.ok(
        await pane.evaluate((scroller) => scroller.scrollWidth <= scroller.clientWidth),
        "the pane never scrolls sideways",
      );
      assert.deepEqual(await textsPastEdges(article), [], "every text of the pane breaks within it");
      for (const row of await page.locator("[data-id]").all()) {
        assert.deepEqual(await textsPastEdges(row), [], "every text of a list row breaks within it");
      }
      await saveInBothSchemes(page, `discover-${width}x${height}`);
    });

    it(`draws the stepper's connectors, on one line or wrapped, at ${width}×${height}`, async () => {
      await openAt(width, height);
      const connectors = await page
        .getByRole("list", { name: "Application progress" })
        .locator("li > [aria-hidden]")
        .evaluateAll((marks) => marks.map((mark) => mark.getBoundingClientRect().width));
      assert.deepEqual(connectors, Array(6).fill(20), "each step after the first has the connector leading to it");
    });

    it(`starts no line of the stepper with a connector, and ends its last line with Skip and Save at ${width}×${height}`, async () => {
      await openAt(width, height);
      const steps = await stepperLines();
      for (const step of steps) {
        const expected = step.lineStart ? "no connector" : "a connector";
        assert.equal(step.connector, expected, `${expected} before ${step.label} on line ${step.line}`);
      }
      const lastLine = steps.at(-1).line;
      for (const name of ["Skip", "Save"]) {
        const box = await page.getByRole("button", { name, exact: true }).boundingBox();
        assert.equal(lineAt(steps, box.y + box.height / 2), lastLine, `${name} stands on the stepper's last line`);
      }
    });
  }

  for (const [width, height] of SMALL_SIZES) {
    it(`keeps the pane's controls and texts in view and readable at ${width}×${height}`, async () => {
      const { article, pane } = await openAt(width, height);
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
    });
  }
});
