// The Profile view against `marrowin serve`: a profile typed in, saved once
// and read back through the back end; resumes read by a loopback AI from
// pasted text and from a chosen file, with the stored preferences kept.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { eventually } from "./eventually.mjs";
import { saveScreenshots, scrollViewToEnd } from "./screenshots.mjs";
import { openSession } from "./session.mjs";
import { toastsFromNow } from "./toasts.mjs";

const RESUME_TEXT = `Dana Reyes, staff engineer. ${"Built payment systems and led a team of six. ".repeat(6)}`;

const IMPORTED = {
  name: "Dana Reyes",
  email: "dana@example.org",
  headline: "Staff engineer",
  location: "Lisbon, Portugal",
  summary: "Payments engineer.",
  links: ["https://example.org/dana"],
  experience: [
    {
      company: "Globex",
      title: "Staff Engineer",
      location: "Lisbon",
      start: "2020-01",
      end: "Present",
      highlights: ["Led a team of six", "Cut payment failures by 30%"],
    },
  ],
  education: [{ institution: "University of Porto", degree: "MSc Informatics", start: "2012", end: "2014" }],
  skills: ["Go", "Kafka"],
  languages: [{ name: "Portuguese", level: "Native" }],
  preferences: {
    target_roles: ["Ignored by the import"],
    locations: [],
    remote_ok: false,
    relocation_ok: false,
    salary_floor: null,
    salary_currency: "",
    work_authorization: "",
    needs_sponsorship: false,
    career_goals: [],
    energizing: [],
    draining: [],
    deal_breakers: [],
  },
};

let session;
let ai;
let server;
let page;
const saveRequests = [];

const field = (name) => page.getByRole("textbox", { name: new RegExp(`^${name}`) });
const salary = () => page.getByRole("spinbutton", { name: "Minimum salary" });
const saveButton = () => page.getByRole("button", { name: "Save profile" });
const stored = () => server.call("get_profile");
const profileBody = () => page.locator("main .scroll").first();

// A press of the real pointer where the button is drawn, disabled or not: what
// a user's click does, focus moving away from the field first.
async function clickWithPointer(locator) {
  const box = await locator.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Types into a field the way a paste of broken text would leave it: the text
// holds half of a surrogate pair, which no keyboard produces.
const typeBrokenText = (locator, before) =>
  locator.evaluate((input, text) => {
    const setValue = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(input), "value").set;
    setValue.call(input, text + String.fromCharCode(0xd800));
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }, before);

before(async () => {
  session = await openSession({
    ai: { candidate_profile: IMPORTED },
    env: (folder) => ({ MARROWIN_TEST_OPEN_FILE: join(folder, "resume.md") }),
  });
  ({ ai, server, page } = session);
  writeFileSync(join(session.scratch, "resume.md"), RESUME_TEXT);
  page.on("request", (request) => {
    if (request.url().endsWith("/bridge/invoke") && JSON.parse(request.postData()).command === "save_profile") {
      saveRequests.push(request);
    }
  });
});

after(() => session?.close());

describe("Profile", () => {
  it("starts empty, and an import without an AI provider shows the back end's sentence", async () => {
    await page.goto(server.url);
    await page.getByRole("button", { name: "Add profile" }).click();
    await page.getByRole("heading", { name: "Start from your resume" }).waitFor();
    assert.ok(await saveButton().isDisabled());
    assert.equal(await page.getByRole("button", { name: "Discard changes" }).count(), 0);

    await page.getByRole("button", { name: "Paste text" }).click();
    const paste = page.getByRole("textbox", { name: "Resume text" });
    const read = page.getByRole("button", { name: "Read resume" });
    await paste.fill(`  ${"x".repeat(199)}\n`);
    assert.ok(await read.isDisabled(), "199 characters after trimming are too few");
    await paste.fill(`  ${"x".repeat(200)}\n`);
    assert.ok(await read.isEnabled());
    const toasts = await toastsFromNow(page);
    await read.click();
    await toasts.filter({ hasText: "Choose an AI provider in Settings first." }).waitFor();
    assert.equal(await field("Name").inputValue(), "", "a failed import changes nothing");
    await page.getByRole("button", { name: "Paste text" }).click();
  });

  it("saves what was typed once, in the normal form of each list, and reads it back", async () => {
    await field("Name").fill("Sam Lee");
    await field("Email").fill("sam@example.org");
    const skills = field("Skills");
    await skills.fill(" Go,, Rust , SQL,");
    await field("Languages").fill("English, C1\nGerman\n\nFrench, B2, reading only");
    await skills.focus();
    assert.equal(await skills.inputValue(), "Go, Rust, SQL", "a left comma list shows its normal form");
    await skills.blur();
    assert.equal(await field("Languages").inputValue(), "English, C1\nGerman\nFrench, B2, reading only");

    await page.getByRole("button", { name: "Add role" }).click();
    await field("Title").fill("Platform Engineer");
    await field("Company").fill("Initech");
    await field("Start").fill("2019-04");
    await field("What you did").fill("Ran the build farm\n\n  Cut CI time in half  ");
    await salary().fill("95000");
    await field("Currency").fill("eur");
    assert.equal(await field("Currency").inputValue(), "EUR");
    await page.getByText("Open to remote", { exact: true }).click();
    await field("Career goals").fill("Lead a platform team\n\nMentor");
    await field("Target roles").fill("Platform engineer, SRE");
    await field("Target roles").blur();
    await page.getByRole("heading", { name: "Update from a newer resume" }).waitFor();
    await page.getByRole("button", { name: "Discard changes" }).waitFor();

    // Two presses in one go: the second finds the button disabled.
    const toasts = await toastsFromNow(page);
    await saveButton().evaluate((button) => {
      button.click();
      button.click();
    });
    await toasts.filter({ hasText: "Profile saved" }).waitFor();
    await page.getByRole("button", { name: "Discard changes" }).waitFor({ state: "detached" });
    assert.ok(await saveButton().isDisabled(), "the saved draft equals the stored profile");
    assert.equal(saveRequests.length, 1);

    const profile = await stored();
    assert.equal(profile.name, "Sam Lee");
    assert.deepEqual(profile.skills, ["Go", "Rust", "SQL"]);
    assert.deepEqual(profile.languages, [
      { name: "English", level: "C1" },
      { name: "German", level: "" },
      { name: "French", level: "B2, reading only" },
    ]);
    assert.deepEqual(profile.experience, [
      {
        company: "Initech",
        title: "Platform Engineer",
        location: "",
        start: "2019-04",
        end: "",
        highlights: ["Ran the build farm", "Cut CI time in half"],
      },
    ]);
    assert.equal(profile.preferences.salary_floor, 95000);
    assert.equal(profile.preferences.salary_currency, "EUR");
    assert.equal(profile.preferences.remote_ok, true);
    assert.deepEqual(profile.preferences.career_goals, ["Lead a platform team", "Mentor"]);
    assert.deepEqual(profile.preferences.target_roles, ["Platform engineer", "SRE"]);
  });

  it("stores an edit still in a list field's text with one press of Save", async () => {
    const cases = [
      ["Skills", "Go, Rust, SQL, Zig", (profile) => profile.skills, ["Go", "Rust", "SQL", "Zig"]],
      [
        "Career goals",
        "Lead a platform team\nMentor\nWrite",
        (profile) => profile.preferences.career_goals,
        ["Lead a platform team", "Mentor", "Write"],
      ],
    ];
    for (const [name, text, read, expected] of cases) {
      const sent = saveRequests.length;
      await field(name).fill(text);
      await clickWithPointer(saveButton());
      await eventually(() => assert.equal(saveRequests.length, sent + 1, `${name} is saved with one press`));
      await page.getByRole("button", { name: "Discard changes" }).waitFor({ state: "detached" });
      assert.deepEqual(read(await stored()), expected, name);
    }
  });

  it("scrolls the page under the wheel, leaving the minimum salary to typing and the arrow keys", async () => {
    await salary().focus();
    await salary().hover();
    const top = await profileBody().evaluate((body) => body.scrollTop);
    assert.ok(top > 0, "the field lies below the body's first screen");
    for (let tick = 0; tick < 5; tick += 1) await page.mouse.wheel(0, -40);
    await eventually(async () =>
      assert.ok((await profileBody().evaluate((body) => body.scrollTop)) < top, "the page scrolls"),
    );
    assert.equal(await salary().inputValue(), "95000");
    assert.ok(await saveButton().isDisabled(), "nothing changed");

    await salary().press("ArrowUp");
    assert.equal(await salary().inputValue(), "95001");
    await salary().press("ArrowDown");
    assert.equal(await salary().inputValue(), "95000");
    assert.ok(await saveButton().isDisabled());
  });

  it("names the field whose text can't be stored, and the back end says so in words too", async () => {
    const sent = saveRequests.length;
    await typeBrokenText(field("Headline"), "Staff engineer ");
    const toasts = await toastsFromNow(page);
    await saveButton().click();
    await toasts
      .filter({
        hasText:
          "The field “Headline” holds a broken character that can't be stored, such as half of an emoji. Delete it and save again.",
      })
      .waitFor();
    assert.equal(saveRequests.length, sent, "nothing is sent");
    assert.equal((await stored()).headline, "");
    await page.getByRole("button", { name: "Discard changes" }).click();

    assert.deepEqual(await server.invoke("save_profile", { profile: { name: "Sam \ud800" } }), {
      error:
        "The text holds a broken character that can't be stored, such as half of an emoji. Delete it and try again.",
    });
  });

  it("fills the draft from a pasted resume through the AI, keeping the stored preferences", async () => {
    await server.call("save_ai_settings", {
      config: { provider: "ollama", model: "llama-test", base_url: ai.baseUrl },
    });
    await field("Name").fill("Unsaved edit");
    await page.getByRole("button", { name: "Paste text" }).click();
    await page.getByRole("textbox", { name: "Resume text" }).fill(RESUME_TEXT);
    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Read resume" }).click();
    await toasts.filter({ hasText: "Resume read" }).waitFor();
    await page.getByText("This is a draft from your resume. Correct anything that's wrong, then save.").waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Resume text" }).count(), 0, "the paste box closes");
    assert.match(JSON.stringify(ai.requests.at(-1)), /led a team of six/);

    assert.equal(await field("Name").inputValue(), "Dana Reyes");
    assert.equal(await field("Title").inputValue(), "Staff Engineer");
    assert.equal(await field("Skills").inputValue(), "Go, Kafka");
    assert.equal(await field("Languages").inputValue(), "Portuguese, Native");
    assert.equal(await field("Target roles").inputValue(), "Platform engineer, SRE", "preferences stay the user's");
    assert.equal(await salary().inputValue(), "95000");

    await page.getByRole("button", { name: "Discard changes" }).click();
    assert.equal(await field("Name").inputValue(), "Sam Lee");
    assert.equal(await page.getByText("This is a draft from your resume.").count(), 0);
  });

  it("reads a chosen resume file and stores what the view doesn't show as it came", async () => {
    const read = await toastsFromNow(page);
    await page.getByRole("button", { name: "Choose file" }).click();
    await read.filter({ hasText: "Resume read" }).waitFor();
    const saved = await toastsFromNow(page);
    await saveButton().click();
    await saved.filter({ hasText: "Profile saved" }).waitFor();
    await page.getByText("This is a draft from your resume.").waitFor({ state: "detached" });

    const profile = await stored();
    assert.deepEqual(profile.links, IMPORTED.links);
    assert.deepEqual(profile.education, IMPORTED.education);
    assert.deepEqual(profile.experience, IMPORTED.experience);
    assert.deepEqual(profile.preferences.target_roles, ["Platform engineer", "SRE"]);
  });

  it("saves screenshots of Profile", async () => {
    await saveScreenshots(page, "profile");
    await saveScreenshots(page, "profile-end", () => scrollViewToEnd(page));
  });
});
