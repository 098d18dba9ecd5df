// What the view tests share: a command call that must succeed, and the
// screenshots each view leaves in light and dark mode at the window's large
// and minimum sizes.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

export const ARTIFACTS = process.env.MARROWIN_ARTIFACTS_DIR ?? join(import.meta.dirname, "../../../../test-artifacts");

const SIZES = [
  { width: 1440, height: 900 },
  { width: 980, height: 640 },
];

export async function succeed(server, command, args) {
  const answer = await server.invoke(command, args);
  assert.ok("ok" in answer, `${command} failed: ${answer.error}`);
  return answer.ok;
}

// `arrange` runs after each change of size, to bring the part to show into view.
export async function saveScreenshots(page, name, arrange = async () => {}) {
  mkdirSync(ARTIFACTS, { recursive: true });
  await page.locator("[data-sonner-toast]").first().waitFor({ state: "detached", timeout: 10_000 });
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await arrange();
    for (const scheme of ["light", "dark"]) {
      await page.emulateMedia({ colorScheme: scheme });
      await page.waitForFunction((dark) => document.documentElement.classList.contains("dark") === dark, scheme === "dark");
      // Colours change by transition; the picture waits for them to settle.
      await page.waitForFunction(() => document.getAnimations().length === 0);
      await page.screenshot({ path: join(ARTIFACTS, `${name}-${scheme}-${size.width}x${size.height}.png`) });
    }
  }
  await page.emulateMedia({ colorScheme: "light" });
}

// Scrolls the shown view's body to its end.
export const scrollViewToEnd = (page) =>
  page.locator("main .scroll").first().evaluate((body) => body.scrollTo(0, body.scrollHeight));
