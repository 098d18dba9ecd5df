// Waits for a state the test cannot wait for through a locator, such as
// what the back end has stored or what the page has sent: runs `check`, an
// assertion, until it passes, and once a locator's wait would have given up
// throws what it last threw.
//
//   await eventually(async () => assert.equal((await server.call("get_job", { id })).status, "applied"));
import { setTimeout as sleep } from "node:timers/promises";

// Playwright's own time limit for a locator's wait.
const PATIENCE_MS = 30_000;

export async function eventually(check) {
  const deadline = Date.now() + PATIENCE_MS;
  for (;;) {
    try {
      return await check();
    } catch (failure) {
      if (Date.now() > deadline) throw failure;
    }
    await sleep(25);
  }
}
