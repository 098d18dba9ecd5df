// Serve mode's desktop operations are scriptable: links and files to show go
// to a log, and the dialogs answer from the environment.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { openSession } from "./session.mjs";

let session;
let server;
let scratch;

before(async () => {
  session = await openSession({
    browser: false,
    env: (folder) => ({
      MARROWIN_TEST_OPEN_LOG: join(folder, "opened.log"),
      MARROWIN_TEST_OPEN_FILE: join(folder, "resume.md"),
      MARROWIN_TEST_SAVE_DIR: folder,
    }),
  });
  ({ server, scratch } = session);
});

after(() => session?.close());

it("opens http and https links and refuses every other scheme", async () => {
  assert.deepEqual(await server.invoke("shell:open_url", { url: "https://jobs.example.org/42" }), { ok: null });
  assert.deepEqual(await server.invoke("shell:open_url", { url: "mailto:hr@example.org" }), {
    error: "Not allowed to open mailto:hr@example.org: only http and https links open",
  });
  assert.deepEqual(await server.invoke("shell:reveal_item_in_dir", { path: "/tmp/cv.pdf" }), { ok: null });
  assert.equal(
    readFileSync(join(scratch, "opened.log"), "utf8"),
    "open_url https://jobs.example.org/42\nreveal /tmp/cv.pdf\n",
  );
});

it("answers the open and save dialogs from the environment", async () => {
  const filters = [{ name: "PDF", extensions: ["pdf"] }];
  assert.deepEqual(await server.invoke("shell:open_dialog", { filters }), { ok: join(scratch, "resume.md") });
  assert.deepEqual(await server.invoke("shell:save_dialog", { defaultName: "Ada - Acme.pdf", filters }), {
    ok: join(scratch, "Ada - Acme.pdf"),
  });
});

it("offers the page no other desktop operation", async () => {
  for (const command of ["shell:open_path", "shell:set_title", "shell:close", "shell:message"]) {
    assert.deepEqual(await server.invoke(command, {}), { error: `Command ${command} not found` });
  }
});
