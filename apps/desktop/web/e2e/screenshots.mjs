// Pictures the browser tests keep as build artifacts, in either colour mode.
import { mkdirSync } from "node:fs";
import { join } from "node:path";

const ARTIFACTS = process.env.MARROWIN_ARTIFACTS_DIR ?? join(import.meta.dirname, "../../../../test-artifacts");

// Switches the page's colour mode and waits until every colour transition
// and entrance animation has settled.
export async function showScheme(page, scheme) {
  await page.emulateMedia({ colorScheme: scheme });
  await page.waitForFunction((dark) => document.documentElement.classList.contains("dark") === dark, scheme === "dark");
  await page.waitForFunction(() => document.getAnimations().length === 0);
}

// Saves `{name}-light.png` and `{name}-dark.png`, leaving the page light.
export async function saveInBothSchemes(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  for (const scheme of ["dark", "light"]) {
    await showScheme(page, scheme);
    await page.screenshot({ path: join(ARTIFACTS, `${name}-${scheme}.png`) });
  }
}

export async function saveScreenshot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTIFACTS, `${name}.png`) });
}
