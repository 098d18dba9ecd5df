// Keyboard focus in a browser against `marrowin serve`: Tab walks through
// every control of Discover (a scored job open), the resume editor and the
// cover-letter editor, and each control it reaches shows where the focus is.
// Text fields show their focus ring; every other control the 2-px outline
// drawn 2 px outside it. Pictures of the Documents view with its job picker
// focused are kept.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { EVALUATION, POSTING, PROFILE } from "./documentFixtures.mjs";
import { saveScreenshots } from "./screenshots.mjs";
import { openSession } from "./session.mjs";

let session;
let server;
let page;
let jobId;

const picker = () => page.getByRole("combobox", { name: "Document for" });

// Presses Tab until the focus comes back to a control it has already been
// on, and answers how each control reached showed its focus once its
// transitions had run. Past the last control the focus leaves the page and
// comes back at its first.
async function tabThroughPage() {
  await page.evaluate(() =>
    document.querySelectorAll("[data-tab-seen]").forEach((element) => element.removeAttribute("data-tab-seen")),
  );
  const reached = [];
  for (let presses = 0; presses < 400; presses++) {
    await page.keyboard.press("Tab");
    const mark = await page.evaluate(async () => {
      const element = document.activeElement;
      if (!element || element === document.body) return "outside";
      if (element.hasAttribute("data-tab-seen")) return "again";
      element.setAttribute("data-tab-seen", "");
      await Promise.all(element.getAnimations().map((animation) => animation.finished));
      const style = getComputedStyle(element);
      const textEntry =
        element instanceof HTMLTextAreaElement ||
        (element instanceof HTMLInputElement && !["checkbox", "radio", "button"].includes(element.type));
      const name = element.getAttribute("aria-label") ?? element.textContent?.trim().slice(0, 40);
      return {
        control: `${element.tagName.toLowerCase()} "${name}"`,
        textEntry,
        outline: `${style.outlineStyle} ${style.outlineWidth} offset ${style.outlineOffset}`,
        outlineColor: style.outlineColor,
        boxShadow: style.boxShadow,
      };
    });
    if (mark === "again") return reached;
    if (mark !== "outside") reached.push(mark);
  }
  throw new Error("Tab never came back to a control it had reached");
}

// The alpha of a computed colour: rgba(…, a) or color(srgb … / a).
const alpha = (color) => Number(color.match(/[,/]\s*([\d.]+)\)$/)?.[1] ?? 1);

function assertEachShowsFocus(reached, where) {
  assert.ok(reached.length >= 10, `Tab reaches the controls of ${where}`);
  for (const mark of reached) {
    if (mark.textEntry) {
      assert.match(mark.boxShadow, /0px 0px 0px 3px/, `${mark.control} in ${where} shows the field's focus ring`);
      continue;
    }
    assert.equal(mark.outline, "solid 2px offset 2px", `${mark.control} in ${where} shows the focus outline`);
    assert.ok(Math.abs(alpha(mark.outlineColor) - 0.7) < 0.01, `${mark.control} in ${where}: ${mark.outlineColor}`);
  }
}

before(async () => {
  session = await openSession({ ai: { job_evaluation: EVALUATION } });
  ({ server, page } = session);
  await server.call("save_profile", { profile: PROFILE });
  await server.call("save_ai_settings", {
    config: { provider: "ollama", model: "local-test", base_url: session.ai.baseUrl, effort: null },
  });
  jobId = await server.call("add_job_manual", {
    job: {
      url: "https://jobs.example.org/globex/7",
      company: "Globex",
      title: "Platform Engineer",
      description: POSTING,
    },
  });
  await server.call("evaluate_job", { jobId });
  await server.call("set_status", { id: jobId, status: "new" });
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.goto(server.url);
});

after(() => session?.close());

describe("Keyboard focus", () => {
  it("shows on every control of Discover with a scored job open", async () => {
    await page.getByRole("button", { name: "Tailor resume" }).waitFor();
    const reached = await tabThroughPage();
    assertEachShowsFocus(reached, "Discover");
    assert.ok(reached.some((mark) => mark.control === 'button "Remote only"'));
  });

  it("shows on every control of the resume editor, the job picker included", async () => {
    await page.getByRole("button", { name: "Tailor resume" }).click();
    await page.getByRole("tab", { name: "Resume", selected: true }).waitFor();
    await page.getByRole("region", { name: "Senior Engineer, Acme" }).waitFor();
    const reached = await tabThroughPage();
    assertEachShowsFocus(reached, "the resume editor");
    assert.ok(reached.some((mark) => mark.control === 'select "Document for"'));
    assert.ok(reached.some((mark) => mark.control === 'button "Move down"'));
  });

  it("shows on every control of the cover-letter editor, the job picker included", async () => {
    await page.getByRole("tab", { name: "Cover letter" }).click();
    await page.getByRole("button", { name: "Start from a blank letter" }).click();
    await page.getByLabel("Subject").waitFor();
    const reached = await tabThroughPage();
    assertEachShowsFocus(reached, "the cover-letter editor");
    assert.ok(reached.some((mark) => mark.control === 'select "Document for"'));
  });

  it("keeps pictures of the job picker focused from the keyboard", async () => {
    await saveScreenshots(page, "documents-picker-focused", async () => {
      await page.getByRole("tab", { name: "Cover letter" }).focus();
      await page.keyboard.press("Tab");
      assert.equal(await picker().evaluate((element) => element.matches(":focus-visible")), true);
    });
  });
});
