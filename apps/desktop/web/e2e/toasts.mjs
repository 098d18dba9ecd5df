// The toasts that a step of a test brings. A toast stays four seconds, longer
// while the pointer rests on the stack, and then fades out, so one that an
// earlier step showed may still be on screen, even with the same text, when
// the next step looks for its own. `toastsFromNow` marks the toasts on
// screen, and answers a locator of those that have appeared since:
//
//   const toasts = await toastsFromNow(page);
//   await page.getByRole("button", { name: "Save" }).click();
//   await toasts.getByText("Profile saved", { exact: true }).waitFor();
const TOAST = "[data-sonner-toast]";
const EARLIER = "data-e2e-earlier";

export async function toastsFromNow(page) {
  await page
    .locator(TOAST)
    .evaluateAll((shown, mark) => shown.forEach((toast) => toast.setAttribute(mark, "")), EARLIER);
  return page.locator(`${TOAST}:not([${EARLIER}])`);
}
