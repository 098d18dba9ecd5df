// `marrowin serve` as a browser sees it: the page under its policy, the six
// views by click and by shortcut, the bridge refusing every request that
// lacks the token or comes from elsewhere, and nothing of the session
// reaching any other server.
import assert from "node:assert/strict";
import { createServer, request } from "node:http";
import { after, before, describe, it } from "node:test";
import { eventually } from "./eventually.mjs";
import { openSession } from "./session.mjs";

const VIEWS = [
  ["Discover", "1"],
  ["Pipeline", "2"],
  ["Documents", "3"],
  ["Companies", "4"],
  ["Profile", "5"],
  ["Settings", "6"],
];

// Headers given as undefined are left out.
const defined = (headers) => Object.fromEntries(Object.entries(headers).filter(([, value]) => value !== undefined));

// A raw request, so the test can send any Host and Origin it likes.
function rawRequest(port, { method = "GET", path = "/", headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port, method, path, headers: defined(headers) }, (res) => {
      let text = "";
      res.on("data", (chunk) => (text += chunk));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, text }));
    });
    req.on("error", reject);
    req.end(body);
  });
}

// The event stream as the page opens it; its text grows as events come.
function openEventStream(port, headers) {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port, path: "/bridge/events", headers: defined(headers) }, (res) => {
      const stream = { status: res.statusCode, headers: res.headers, text: "", close: () => req.destroy() };
      res.setEncoding("utf8");
      res.on("data", (chunk) => (stream.text += chunk));
      resolve(stream);
    });
    req.on("error", reject);
    req.end();
  });
}

let session;
let server;
let context;

before(async () => {
  session = await openSession({ boards: { acme: [] } });
  server = session.server;
  context = session.browser.context;
});

after(() => session?.close());

describe("the bridge", () => {
  const call = JSON.stringify({ command: "pipeline_counts", args: {} });
  const headersWith = (overrides) => ({
    Host: `127.0.0.1:${server.port}`,
    Origin: server.origin,
    Authorization: server.authorization,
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
    ["without the token", { Authorization: undefined }],
    ["with a wrong token", { Authorization: "Bearer x" }],
    ["with the token in a cookie", { Authorization: undefined, Cookie: `marrowin_session_${0}=${0}` }],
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

  it("streams the back end's events to a page that has the token", async () => {
    const events = await openEventStream(server.port, headersWith({ Origin: undefined, "Content-Type": undefined }));
    try {
      assert.equal(events.status, 200);
      assert.equal(events.headers["content-type"], "text/event-stream");
      await server.call("add_board", { provider: "greenhouse", slug: "acme", company: "Acme" });
      await server.call("scan_all");
      await eventually(() =>
        assert.match(events.text, /^event: scan:\/\/progress\ndata: \{[^\n]*"done":1,[^\n]*\}\n\n$/),
      );
    } finally {
      events.close();
    }
  });

  it("refuses the event stream without the token", async () => {
    const answer = await rawRequest(server.port, {
      path: "/bridge/events",
      headers: { Host: `127.0.0.1:${server.port}` },
    });
    assert.equal(answer.status, 403);
  });

  // The page's files hold nothing of the user's, and a reload asks for them
  // without the token; the host and origin rules still hold.
  it("serves the page's files to its own host and origin alone", async () => {
    const host = `127.0.0.1:${server.port}`;
    for (const [path, headers, status] of [
      ["/", { Host: host }, 200],
      ["/settings", { Host: host, "Sec-Fetch-Site": "same-origin" }, 200],
      ["/", { Host: `localhost:${server.port}` }, 403],
      ["/", { Host: host, "Sec-Fetch-Site": "cross-site" }, 403],
      ["/", { Host: host, Origin: "http://attacker.example" }, 403],
      ["/?token=0123", { Host: host }, 403],
    ]) {
      const answer = await rawRequest(server.port, { path, headers });
      assert.equal(answer.status, status, `${path} ${JSON.stringify(headers)}`);
      assert.equal(answer.headers["set-cookie"], undefined);
    }
  });
});

describe("the page", () => {
  let page;
  const violations = [];
  let policy;
  let eventStream;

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
    const streamOpened = page.waitForResponse((response) => response.url().endsWith("/bridge/events"));
    await page.goto(server.url);
    await page.getByRole("heading", { name: "Discover" }).waitFor();
    const stream = await streamOpened;
    eventStream = { status: stream.status(), authorization: await stream.request().headerValue("authorization") };
  });

  it("loads under its policy with the token kept in the tab, out of the address and of every cookie", async () => {
    assert.equal(new URL(page.url()).search, "", "the token leaves the address bar");
    assert.match(policy, /script-src 'self' 'sha256-[A-Za-z0-9+/]{43}='/);
    assert.match(policy, /connect-src ipc: http:\/\/127\.0\.0\.1:\d+/);
    assert.deepEqual(await context.cookies(), []);
    assert.equal(await page.evaluate(() => sessionStorage.getItem("marrowin.session")), server.token);
    assert.deepEqual(eventStream, { status: 200, authorization: server.authorization });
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
    // Presses alone move nothing, so that the second press of a double one
    // reaches the page; a press moved past the threshold starts the move.
    await title.click();
    await title.dblclick();
    const box = await title.boundingBox();
    await page.mouse.move(box.x + 4, box.y + 4);
    await page.mouse.down();
    await page.mouse.move(box.x + 24, box.y + 4, { steps: 4 });
    await page.mouse.up();
    await eventually(() => assert.deepEqual(calls, ["shell:toggle_maximize", "shell:start_dragging"]));
    page.off("request", record);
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
        Authorization: server.authorization,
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

  // Browsers keep cookies apart by host, not by port: whatever the page left
  // in the browser would reach every other server on 127.0.0.1.
  it("sends nothing of the session to another server on the same host", async () => {
    const seen = [];
    const other = createServer((req, res) => {
      seen.push({ url: req.url, headers: req.headers });
      res.setHeader("Content-Type", "text/html");
      res.end(req.url === "/" ? '<img src="/pixel.png"><script>fetch("/probe")</script>' : "");
    });
    await new Promise((resolve) => other.listen(0, "127.0.0.1", resolve));
    const address = `http://127.0.0.1:${other.address().port}/`;
    // Each visit ends with a fetch of "/probe" from the other server's page.
    const probes = () => seen.filter(({ url }) => url === "/probe").length;
    try {
      const tab = await context.newPage();
      await tab.goto(address);
      await eventually(() => assert.equal(probes(), 1));
      await tab.close();
      await page.goto(address);
      await eventually(() => assert.equal(probes(), 2));
      // The page it left still works when the tab comes back to it.
      await page.goBack();
      await page.getByRole("button", { name: /^Pipeline\s*1$/ }).waitFor();
    } finally {
      other.closeAllConnections();
      await new Promise((resolve) => other.close(resolve));
    }
    assert.equal(probes(), 2, "both visits reached the other server");
    for (const { url, headers } of seen) {
      assert.equal(headers.cookie, undefined, url);
      assert.equal(headers.authorization, undefined, url);
      assert.ok(!`${url} ${JSON.stringify(headers)}`.includes(server.token), url);
    }
  });
});
