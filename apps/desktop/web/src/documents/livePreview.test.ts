import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LivePreview, PREVIEW_DELAY_MS, type PreviewAnswer } from "./livePreview";

type Settle = { resolve: (value: string) => void; reject: (error: Error) => void };

// A render whose answer the test settles by hand.
function pendingRender() {
  const settle: Settle = { resolve: () => {}, reject: () => {} };
  const render = vi.fn(() => new Promise<string>((resolve, reject) => Object.assign(settle, { resolve, reject })));
  return { render, settle };
}

describe("LivePreview", () => {
  let answers: PreviewAnswer<string>[];
  let preview: LivePreview<string>;

  beforeEach(() => {
    vi.useFakeTimers();
    answers = [];
    preview = new LivePreview<string>((answer) => answers.push(answer));
  });
  afterEach(() => vi.useRealTimers());

  it("renders once, 220 ms after the last of a burst of changes", async () => {
    const render = vi.fn(async () => "page");
    for (let i = 0; i < 5; i++) {
      preview.change(render);
      await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS - 1);
    }
    expect(render).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(render).toHaveBeenCalledTimes(1);
    expect(answers).toEqual([{ ok: true, value: "page" }]);
  });

  it.each([
    ["a success", (settle: Settle) => settle.resolve("old")],
    ["a failure", (settle: Settle) => settle.reject(new Error("old failed"))],
  ])("drops a late answer to an older change, even %s", async (_, settleOld) => {
    const older = pendingRender();
    preview.change(older.render);
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);

    const newer = pendingRender();
    preview.change(newer.render);
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);
    newer.settle.resolve("new");
    await vi.runAllTimersAsync();
    settleOld(older.settle);
    await vi.runAllTimersAsync();

    expect(answers).toEqual([{ ok: true, value: "new" }]);
  });

  it("drops an answer while a newer change still waits for its timer", async () => {
    const older = pendingRender();
    preview.change(older.render);
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);
    preview.change(vi.fn(async () => "new"));
    older.settle.resolve("old");
    await vi.advanceTimersByTimeAsync(10);
    expect(answers).toEqual([]);
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);
    expect(answers).toEqual([{ ok: true, value: "new" }]);
  });

  it("drops what is pending once there is nothing to show", async () => {
    const running = pendingRender();
    preview.change(running.render);
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);
    const waiting = vi.fn(async () => "never");
    preview.change(waiting);
    preview.clear();
    running.settle.resolve("old job's pages");
    await vi.runAllTimersAsync();
    expect(waiting).not.toHaveBeenCalled();
    expect(answers).toEqual([]);
  });

  it("passes a counted failure on", async () => {
    const failure = new Error("couldn't lay out the document: x");
    preview.change(() => Promise.reject(failure));
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);
    expect(answers).toEqual([{ ok: false, error: failure }]);
  });

  it("after stopping renders nothing pending and counts no answer", async () => {
    const pending = vi.fn(async () => "never");
    preview.change(pending);
    preview.stop();
    await vi.runAllTimersAsync();
    expect(pending).not.toHaveBeenCalled();

    const running = pendingRender();
    const other = new LivePreview<string>((answer) => answers.push(answer));
    other.change(running.render);
    await vi.advanceTimersByTimeAsync(PREVIEW_DELAY_MS);
    other.stop();
    running.settle.resolve("late");
    await vi.runAllTimersAsync();
    expect(answers).toEqual([]);
  });
});
