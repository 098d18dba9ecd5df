// What one browser test file runs against: a scratch folder, the loopback
// job boards and AI provider it asks for, `marrowin serve` over them, and a
// headless Chromium. `close()` ends them all, the browser first.
//
//   const session = await openSession({
//     boards: { acme: BOARD },
//     ai: { job_evaluation: EVALUATION },
//     env: (scratch) => ({ MARROWIN_TEST_SAVE_DIR: scratch }),
//   });
//   session.page, session.server, session.ai.baseUrl, session.scratch
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser } from "./browser.mjs";
import { startFakeAi } from "./fakeAi.mjs";
import { startFakeBoards } from "./fakeBoards.mjs";
import { startServe } from "./serve.mjs";

export async function openSession({ boards, ai, env = () => ({}), keyring = false, browser = true } = {}) {
  const session = {
    scratch: mkdtempSync(join(tmpdir(), "marrowin-e2e-")),
    async close() {
      await this.browser?.close();
      await this.server?.stop();
      await this.boards?.stop();
      await this.ai?.stop();
      rmSync(this.scratch, { recursive: true, force: true });
    },
  };
  try {
    if (boards) session.boards = await startFakeBoards(boards);
    if (ai) session.ai = await startFakeAi(ai);
    session.server = await startServe({ ...session.boards?.env, ...env(session.scratch) }, { keyring });
    if (browser) {
      session.browser = await launchBrowser();
      session.page = session.browser.page;
    }
    return session;
  } catch (error) {
    await session.close();
    throw error;
  }
}
