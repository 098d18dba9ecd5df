// The Companies view against `marrowin serve`: following a company by its
// careers link and by a suggestion, watching job searches (with the Adzuna
// key kept in a real keyring), a scan's outcome on each row, pausing and
// removing, and the back end's sentences when something is refused.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { saveScreenshots, showScheme } from "./screenshots.mjs";
import { openSession } from "./session.mjs";
import { toastsFromNow } from "./toasts.mjs";

const ACME_BOARD = [
  {
    id: 201,
    title: "Backend Engineer",
    absolute_url: "https://boards.greenhouse.io/acme/jobs/201",
    location: { name: "Berlin" },
  },
  {
    id: 202,
    title: "Designer",
    absolute_url: "https://boards.greenhouse.io/acme/jobs/202",
    location: { name: "Remote" },
  },
];

let session;
let server;
let page;

// The WCAG contrast of an element's text with the first background behind it.
const textContrast = (locator) =>
  locator.evaluate((element) => {
    const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
    let behind = element;
    while (channels(getComputedStyle(behind).backgroundColor)[3] === 0) behind = behind.parentElement;
    const luminance = (colour) => {
      const [r, g, b] = channels(colour).map((c) =>
        c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4,
      );
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [lighter, darker] = [getComputedStyle(element).color, getComputedStyle(behind).backgroundColor]
      .map(luminance)
      .sort((a, b) => b - a);
    return (lighter + 0.05) / (darker + 0.05);
  });

const row = (company) => page.locator(`li[data-board="${company}"]`);
const storedBoards = () => server.call("list_boards");

before(async () => {
  session = await openSession({ boards: { acme: ACME_BOARD, quiet: [] }, keyring: true });
  ({ server, page } = session);
});

after(() => session?.close());

describe("Companies", () => {
  it("follows a company from its careers link once the link is recognised", async () => {
    await page.goto(server.url);
    await page.getByRole("button", { name: "Choose companies" }).click();
    await page.getByText("Following 0").waitFor();
    assert.equal(await page.getByRole("heading", { name: "Following" }).count(), 0, "nothing followed yet");

    const link = page.getByRole("textbox", { name: "Careers page link" });
    const follow = page.getByRole("button", { name: "Follow", exact: true });
    await link.fill("http://boards.greenhouse.io/acme");
    await page.getByText("Paste the company's careers page link, e.g.").waitFor();
    assert.ok(await follow.isDisabled(), "only https links are asked about");
    await link.fill("https://example.com/careers");
    await page.getByText("This link isn't one of them yet.").waitFor();
    assert.ok(await follow.isDisabled());

    await link.fill("  https://boards.greenhouse.io/acme  ");
    assert.equal(await link.inputValue(), "https://boards.greenhouse.io/acme", "white space goes at once");
    await page.getByText("Found a Greenhouse job board").waitFor();
    const name = page.getByRole("textbox", { name: "Company name" });
    assert.equal(await name.getAttribute("placeholder"), "acme");
    await name.fill("Acme");
    const toasts = await toastsFromNow(page);
    await follow.click();
    await toasts.filter({ hasText: "Following Acme" }).waitFor();
    assert.equal(await link.inputValue(), "");
    await row("Acme").getByText("Not checked yet").waitFor();
    await page.getByText("Following 1").waitFor();
  });

  it("follows a suggestion in one click and marks it followed", async () => {
    await page.getByRole("textbox", { name: "Find a company" }).fill("AIRB");
    const suggestion = page.getByRole("button", { name: "Airbnb", exact: true });
    await suggestion.click();
    await row("Airbnb").waitFor();
    assert.ok(await suggestion.isDisabled(), "a followed suggestion can't be followed again");
    await page.getByRole("textbox", { name: "Find a company" }).fill("no such company at all");
    assert.equal(await page.getByRole("button", { name: "Airbnb", exact: true }).count(), 0);
  });

  it("watches job searches under the names and texts they are stored with", async () => {
    await page.getByRole("tab", { name: "Job search" }).click();
    await page.getByRole("heading", { name: "Watch a job search" }).waitFor();
    await page.getByRole("radio", { name: "Remotive", checked: true }).waitFor();
    await page.getByText("Jobs link back to Remotive, as their terms require.").waitFor();
    const keywords = page.getByRole("textbox", { name: "Keywords" });

    await keywords.fill("x".repeat(121));
    const refusal = await toastsFromNow(page);
    await page.getByRole("button", { name: "Watch" }).click();
    await refusal
      .filter({ hasText: "That doesn't look like a valid board or search. Check the link or keywords and try again." })
      .waitFor();
    assert.equal(await keywords.inputValue(), "x".repeat(121), "a refused search keeps its inputs");

    await keywords.fill("designer");
    const remotive = await toastsFromNow(page);
    await keywords.press("Enter");
    await remotive.filter({ hasText: "Watching Remotive: designer" }).waitFor();
    assert.equal(await keywords.inputValue(), "");

    await page.getByRole("radio", { name: "Arbeitsagentur" }).click();
    assert.equal(await keywords.getAttribute("placeholder"), "Softwareentwickler");
    await keywords.fill("Software@entwickler");
    assert.equal(await keywords.inputValue(), "Softwareentwickler", "@ separates keywords from the place");
    await page.getByRole("textbox", { name: "Place (optional)" }).fill("Berlin");
    const arbeitsagentur = await toastsFromNow(page);
    await page.getByRole("button", { name: "Watch" }).click();
    await arbeitsagentur.filter({ hasText: "Watching Arbeitsagentur: Softwareentwickler in Berlin" }).waitFor();

    const stored = Object.fromEntries((await storedBoards()).map((board) => [board.company, board.slug]));
    assert.equal(stored["Remotive: designer"], "designer");
    assert.equal(stored["Arbeitsagentur: Softwareentwickler in Berlin"], "Softwareentwickler @ Berlin");
  });

  it("asks for the Adzuna key, keeps it in the keychain and watches a search by country", async () => {
    await page.getByRole("radio", { name: "Adzuna" }).click();
    await page.getByRole("heading", { name: "Adzuna needs your own free API key" }).waitFor();
    const appKey = page.getByRole("textbox", { name: "App key" }).or(page.getByLabel("App key"));
    assert.equal(await appKey.getAttribute("type"), "password");

    await page.getByLabel("App ID").fill("abc-1");
    await appKey.fill("def456");
    const refusal = await toastsFromNow(page);
    await page.getByRole("button", { name: "Save key" }).click();
    await refusal
      .filter({ hasText: "The app ID and key are the letters and numbers from your Adzuna developer dashboard." })
      .waitFor();
    assert.equal(await page.getByLabel("App ID").inputValue(), "abc-1", "a refused key keeps both values");

    await page.getByLabel("App ID").fill("abc123");
    const saved = await toastsFromNow(page);
    await page.getByRole("button", { name: "Save key" }).click();
    await saved.filter({ hasText: "Adzuna key saved to your keychain" }).waitFor();
    assert.deepEqual(await server.call("source_key_status"), { adzuna: true });

    await page.getByLabel("Country").selectOption({ label: "Germany" });
    await page.getByRole("textbox", { name: "Keywords" }).fill("data analyst");
    const watched = await toastsFromNow(page);
    await page.getByRole("button", { name: "Watch" }).click();
    await watched.filter({ hasText: "Watching Adzuna: data analyst in Germany" }).waitFor();
    const adzuna = (await storedBoards()).find((board) => board.provider === "adzuna");
    assert.equal(adzuna.slug, "de:data analyst");

    const removed = await toastsFromNow(page);
    await page.getByRole("button", { name: "Remove Adzuna key" }).click();
    await removed.filter({ hasText: "Adzuna key removed" }).waitFor();
    await page.getByRole("heading", { name: "Adzuna needs your own free API key" }).waitFor();
    assert.deepEqual(await server.call("source_key_status"), { adzuna: false });
  });

  it("shows each board's outcome after a scan from Discover, failures with their error", async () => {
    await page.getByRole("button", { name: "Discover" }).click();
    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Check for jobs now" }).click();
    const summary = toasts.filter({ hasText: "Found 2 new jobs" });
    await summary.waitFor({ timeout: 30_000 });
    assert.match(await summary.innerText(), /4 companies couldn't be reached\. See Companies for details\./);

    await page.getByRole("button", { name: "Companies" }).click();
    await row("Acme").getByText("2 open roles, checked today").waitFor();
    await row("Airbnb").getByText("Board not found. The company may have moved to another hiring system.").waitFor();
    await row("Remotive: designer")
      .getByText(/^Couldn't reach it: /)
      .waitFor();
  });

  it("pauses and resumes a board, and stops following another", async () => {
    await page.getByText("Following 5").waitFor();
    await row("Acme").getByRole("switch", { name: "Pause Acme" }).click();
    await row("Acme").getByRole("switch", { name: "Resume Acme", checked: false }).waitFor();
    await page.getByText("Following 4").waitFor();
    assert.equal((await storedBoards()).find((board) => board.company === "Acme").enabled, false);

    await row("Airbnb").getByRole("button", { name: "Stop following Airbnb" }).click();
    await row("Airbnb").waitFor({ state: "detached" });
    await page.getByRole("textbox", { name: "Find a company" }).fill("Airbnb");
    assert.ok(
      await page.getByRole("button", { name: "Airbnb", exact: true }).isEnabled(),
      "its suggestion is free again",
    );
    assert.equal(
      (await storedBoards()).some((board) => board.company === "Airbnb"),
      false,
    );

    await row("Acme").getByRole("switch", { name: "Resume Acme" }).click();
    await row("Acme").getByRole("switch", { name: "Pause Acme", checked: true }).waitFor();
  });

  it("saves screenshots of Companies", async () => {
    await page.getByRole("textbox", { name: "Find a company" }).fill("");
    await page.getByRole("tab", { name: "Careers page" }).click();
    await saveScreenshots(page, "companies");
    await page.getByRole("tab", { name: "Job search" }).click();
    await page.getByRole("radio", { name: "Adzuna" }).click();
    await page.getByRole("heading", { name: "Adzuna needs your own free API key" }).waitFor();
    await saveScreenshots(page, "companies-search");
  });

  it("keeps a toast quoting a very long name a few lines tall", async () => {
    const name = `${"Very Long Company ".repeat(400)}${"x".repeat(2_800)}`;
    await page.getByRole("tab", { name: "Careers page" }).click();
    await page.getByRole("textbox", { name: "Careers page link" }).fill("https://boards.greenhouse.io/quiet");
    await page.getByRole("textbox", { name: "Company name" }).fill(name);
    const toasts = await toastsFromNow(page);
    await page.getByRole("button", { name: "Follow", exact: true }).click();
    const toast = toasts.filter({ hasText: "Following Very Long Company" });
    await toast.waitFor();
    const height = (await toast.boundingBox()).height;
    assert.ok(height <= 4 * 20 + 40, `the toast is ${height} px high`);
  });

  it("draws the small status texts at 4.5:1 in both colour modes", async () => {
    await server.call("scan_all");
    // A reload forgets the board list read before the scan.
    await page.reload();
    await page.getByRole("button", { name: "Companies" }).click();
    await page.getByRole("textbox", { name: "Careers page link" }).fill("https://boards.greenhouse.io/acme");
    const texts = {
      found: page.getByText("Found a Greenhouse job board"),
      "no open roles": page.getByText("No open roles. If this lasts, the company may have moved its job board."),
      unreachable: row("Remotive: designer").getByText(/^Couldn't reach it: /),
    };
    for (const scheme of ["light", "dark"]) {
      await showScheme(page, scheme);
      for (const [what, text] of Object.entries(texts)) {
        const ratio = await textContrast(text);
        assert.ok(ratio >= 4.5, `${what} in ${scheme} mode: ${ratio.toFixed(2)}:1`);
      }
    }
    await showScheme(page, "light");
  });
});
