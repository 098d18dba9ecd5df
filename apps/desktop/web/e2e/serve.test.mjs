// `marrowin serve` as a browser sees it: the page under its policy, the six
// views by click and by shortcut, and the bridge refusing every request that
// lacks the token or comes from elsewhere.
import assert from "node:assert/strict";
import { request } from "node:http";
import { after, before, describe, it } from "node:test";
import { openSession } from "./session.mjs";

const VIEWS = [
  ["Discover", "1"],
  ["Pipeline", "2"],
  ["Documents", "3"],
  ["Companies", "4"],
  ["Profile", "5"],
  ["Settings", "6"],
];

// A raw request, so the test can send any Host and Origin it likes.
// Headers given as undefined are left out.
function rawRequest(port, { method = "GET", path = "/", headers = {}, body, headersOnly = false } = {}) {
  const sent = Object.fromEntries(Object.entries(headers).filter(([, value]) => value !== undefined));
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port, method, path, headers: sent }, (res) => {
      if (headersOnly) {
        resolve({ status: res.statusCode, headers: res.headers });
        req.destroy();
        return;
      }
      let text = "";
      res.on("data", (chunk) => (text += chunk));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, text }));
    });
    req.on("error", reject);
    req.end(body);
  });
}

let session;
let server;
let context;

before(async () => {
  session = await openSession();
  server = session.server;
  context = session.browser.context;
});

after(() => session?.close());

describe("the bridge", () => {
  const call = JSON.stringify({ command: "pipeline_counts", args: {} });
  const headersWith = (overrides) => ({
    Host: `127.0.0.1:${server.port}`,
    Origin: server.origin,
    Cookie: `marrowin_session_${server.port}=${server.token}`,
    "Content-Type": "application/json",
    ...overrides,
  });
  const invoke = (overrides) =>
    rawRequest(server.port, { method: "POST", path: "/bridge/invoke", headers: headersWith(overrides), body: call });

  it("answers a request with the token from the page's own origin", async () => {
    const answer = await invoke({});
    assert.equal(answer.status, 200);
    assert.deepEqual(JSON.parse(answer.text), { ok: [] });
    assert.equal(answer.headers["access-control-allow-origin"], undefined);
  });

  for (const [name, overrides] of [
    ["without the cookie", { Cookie: undefined }],
    ["with a wrong token", { Cookie: `marrowin_session_${0}=x` }],
    ["with a foreign Host", { Host: `attacker.example:${0}` }],
    ["with a foreign Origin", { Origin: "http://attacker.example" }],
    ["without an Origin", { Origin: undefined }],
  ]) {
    it(`refuses a request ${name}`, async () => {
      const answer = await invoke(overrides);
      assert.equal(answer.status, 403);
      assert.equal(answer.headers["access-control-allow-origin"], undefined);
      assert.doesNotMatch(answer.text, /"ok"/);
    });
  }

  it("streams events to a page that has the token", async () => {
    const answer = await rawRequest(server.port, {
      path: "/bridge/events",
      headers: headersWith({ Origin: undefined, "Content-Type": undefined }),
      headersOnly: true,
    });
    assert.equal(answer.status, 200);
    assert.equal(answer.headers["content-type"], "text/event-stream");
  });

  it("refuses the event stream and the page without the token", async () => {
    for (const path of ["/bridge/events", "/", "/assets/missing.js"]) {
      const answer = await rawRequest(server.port, { path, headers: { Host: `127.0.0.1:${server.port}` } });
      assert.equal(answer.status, 403, path);
    }
    const wrong = await rawRequest(server.port, {
      path: "/?token=0123",
      headers: { Host: `127.0.0.1:${server.port}` },
    });
    assert.equal(wrong.status, 403);
    assert.equal(wrong.headers["set-cookie"], undefined);
  });
});

describe("the page", () => {
  let page;
  const violations = [];
  let policy;

  before(async () => {
    page = context.pages()[0] ?? (await context.newPage());
    page.on("console", (message) => {
      if (/Content Security Policy|Refused to/i.test(message.text())) violations.push(message.text());
    });
    page.on("response", (response) => {
      if (response.request().resourceType() === "document") {
        policy ??= response.headers()["content-security-policy"];
      }
    });
    await page.goto(server.url);
    await page.getByRole("heading", { name: "Discover" }).waitFor();
  });

  it("loads under its policy with the token moved into an HttpOnly cookie", async () => {
    assert.equal(new URL(page.url()).search, "", "the token leaves the address bar");
    assert.match(policy, /script-src 'self' 'sha256-[A-Za-z0-9+/]{43}='/);
    assert.match(policy, /connect-src ipc: http:\/\/127\.0\.0\.1:\d+/);
    assert.equal(await page.evaluate(() => document.cookie), "");
    assert.deepEqual(violations, []);
  });

  it("reaches every view by click", async () => {
    for (const [label] of [...VIEWS].reverse()) {
      await page.getByRole("button", { name: label, exact: true }).click();
      await page.getByRole("heading", { name: label }).waitFor();
      const current = page.locator('[aria-current="page"]');
      assert.equal((await current.innerText()).split("\n")[0], label);
    }
  });

  it("reaches every view by shortcut, also from a text field", async () => {
    for (const [label, digit] of VIEWS) {
      await page.keyboard.press(`Control+${digit}`);
      await page.getByRole("heading", { name: label }).waitFor();
    }
    await page.keyboard.press("Control+1");
    await page.getByRole("heading", { name: "Discover" }).waitFor();
    await page.evaluate(() => {
      const field = document.createElement("input");
      field.id = "probe-field";
      document.body.append(field);
      field.focus();
    });
    await page.keyboard.press("Control+,");
    await page.getByRole("heading", { name: "Settings" }).waitFor();
    await page.keyboard.press("Control+7");
    await page.getByRole("heading", { name: "Settings" }).waitFor();
  });

  it("toggles the command menu with Ctrl+K and opens the add-job sheet with Ctrl+N", async () => {
    const menu = page.getByRole("dialog", { name: "Command menu" });
    await page.keyboard.press("Control+k");
    await menu.waitFor();
    await page.keyboard.press("Control+K");
    await menu.waitFor({ state: "detached" });
    const sheet = page.getByRole("dialog", { name: "Add a job" });
    await page.keyboard.press("Control+n");
    await sheet.waitFor();
    assert.equal(context.pages().length, 1, "no new window opened");
    await page.keyboard.press("Escape");
    await sheet.waitFor({ state: "detached" });
  });

  it("moves the window from drag regions only, and maximises on a double press", async () => {
    const calls = [];
    const record = (request) => {
      if (!request.url().endsWith("/bridge/invoke")) return;
      const { command } = JSON.parse(request.postData());
      if (command.startsWith("shell:")) calls.push(command);
    };
    page.on("request", record);
    await page.getByRole("button", { name: /^Search/ }).click();
    await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached" });
    const title = page.getByRole("heading", { level: 1 });
    await title.click();
    await title.dblclick();
    for (let i = 0; i < 100 && calls.length < 3; i++) await new Promise((r) => setTimeout(r, 50));
    page.off("request", record);
    assert.deepEqual(calls, ["shell:start_dragging", "shell:start_dragging", "shell:toggle_maximize"]);
  });

  it("follows the system between light and dark while it runs", async () => {
    // The change notice reaches the page after emulation returns, so wait
    // for the class before reading colours.
    const modeColour = async (scheme) => {
      await page.emulateMedia({ colorScheme: scheme });
      await page.waitForFunction(
        (dark) => document.documentElement.classList.contains("dark") === dark,
        scheme === "dark",
      );
      return page.evaluate(() => getComputedStyle(document.querySelector("main")).backgroundColor);
    };
    assert.equal(await modeColour("light"), "rgb(245, 245, 247)");
    assert.equal(await modeColour("dark"), "rgb(28, 28, 30)");
    assert.equal(await modeColour("light"), "rgb(245, 245, 247)");
  });

  it("shows the sidebar counts that the back end answers", async () => {
    const pipeline = page.getByRole("button", { name: /^Pipeline/ });
    assert.equal(await pipeline.innerText(), "Pipeline");
    const added = await rawRequest(server.port, {
      method: "POST",
      path: "/bridge/invoke",
      headers: {
        Host: `127.0.0.1:${server.port}`,
        Origin: server.origin,
        Cookie: `marrowin_session_${server.port}=${server.token}`,
      },
      body: JSON.stringify({
        command: "add_job_manual",
        args: { job: { url: "", company: "Acme", title: "Engineer" } },
      }),
    });
    assert.match(added.text, /^\{"ok":\d+\}$/);
    await page.reload();
    await page.getByRole("button", { name: /^Pipeline\s*1$/ }).waitFor();
    assert.equal(await page.getByRole("button", { name: /^Discover/ }).innerText(), "Discover");
    assert.deepEqual(violations, []);
  });
});
