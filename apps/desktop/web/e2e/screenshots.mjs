// Pictures the browser tests keep as build artifacts: in either colour mode,
// and at the window's large and minimum sizes.
import { mkdirSync } from "node:fs";
import { join } from "node:path";

const ARTIFACTS = process.env.MARROWIN_ARTIFACTS_DIR ?? join(import.meta.dirname, "../../../../test-artifacts");

const SIZES = [
  { width: 1440, height: 900 },
  { width: 980, height: 640 },
];

// Switches the page's colour mode and waits until every colour transition
// and entrance animation has settled (a spinner's endless turn aside).
export async function showScheme(page, scheme) {
  await page.emulateMedia({ colorScheme: scheme });
  await page.waitForFunction((dark) => document.documentElement.classList.contains("dark") === dark, scheme === "dark");
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getTiming().iterations === Infinity),
  );
}

export async function saveScreenshot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTIFACTS, `${name}.png`) });
}

// Saves `{name}-light.png` and `{name}-dark.png`, leaving the page light.
export async function saveInBothSchemes(page, name) {
  for (const scheme of ["dark", "light"]) {
    await showScheme(page, scheme);
    await saveScreenshot(page, `${name}-${scheme}`);
  }
}

// Waits until the toasts of earlier steps have gone, so that a picture shows
// the view alone. Toasts wait while the pointer rests on them.
async function untilToastsGone(page) {
  await page.mouse.move(0, 0);
  await page.locator("[data-sonner-toast]").first().waitFor({ state: "detached", timeout: 15_000 });
}

// Saves `{name}-{scheme}-{width}x{height}.png` in both modes at both sizes,
// once every toast has gone, then gives the page back its size, light;
// `arrange` runs after each change of size, to bring the part to show into
// view.
export async function saveScreenshots(page, name, arrange = async () => {}) {
  const size = page.viewportSize();
  await untilToastsGone(page);
  for (const shown of SIZES) {
    await page.setViewportSize(shown);
    await arrange();
    for (const scheme of ["light", "dark"]) {
      await showScheme(page, scheme);
      await saveScreenshot(page, `${name}-${scheme}-${shown.width}x${shown.height}`);
    }
  }
  await page.setViewportSize(size);
  await showScheme(page, "light");
}

// Scrolls the shown view's body to its end.
export const scrollViewToEnd = (page) =>
  page
    .locator("main .scroll")
    .first()
    .evaluate((body) => body.scrollTo(0, body.scrollHeight));
