import { describe, expect, it, vi } from "vitest";
import { stopWhenReady } from "./useBackendEvent";

describe("stopWhenReady", () => {
  it("stops a subscription that is already set up", async () => {
    const unsubscribe = vi.fn();
    const stop = stopWhenReady(Promise.resolve(unsubscribe));
    await Promise.resolve();
    stop();
    expect(unsubscribe).toHaveBeenCalledTimes(1);
  });

  it("stops a subscription that comes only after the view is gone", async () => {
    const unsubscribe = vi.fn();
    let ready: (stop: () => void) => void = () => {};
    const stop = stopWhenReady(new Promise((resolve) => (ready = resolve)));
    stop();
    expect(unsubscribe).not.toHaveBeenCalled();
    ready(unsubscribe);
    await Promise.resolve();
    await Promise.resolve();
    expect(unsubscribe).toHaveBeenCalledTimes(1);
  });
});
