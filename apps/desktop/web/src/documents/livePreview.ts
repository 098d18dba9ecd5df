// The live preview's timing. Every change of what is shown takes a new
// number at once and restarts a short timer, so a burst of typing renders
// once, after the last change. An answer counts only while its number is
// still the newest: a slow answer to an older change, success or failure,
// never replaces what a newer change asked for.

export const PREVIEW_DELAY_MS = 220;

export type PreviewAnswer<T> = { ok: true; value: T } | { ok: false; error: unknown };

export class LivePreview<T> {
  private latest = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private stopped = false;

  constructor(
    private readonly onAnswer: (answer: PreviewAnswer<T>) => void,
    private readonly delayMs: number = PREVIEW_DELAY_MS,
  ) {}

  change(render: () => Promise<T>): void {
    const number = ++this.latest;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      render().then(
        (value) => this.settle(number, { ok: true, value }),
        (error: unknown) => this.settle(number, { ok: false, error }),
      );
    }, this.delayMs);
  }

  // There is nothing to show any more (a letter's job changed and its next
  // letter is not loaded yet): what is pending no longer counts.
  clear(): void {
    ++this.latest;
    clearTimeout(this.timer);
  }

  // The editor is gone: nothing pending renders and no answer counts.
  stop(): void {
    this.stopped = true;
    clearTimeout(this.timer);
  }

  private settle(number: number, answer: PreviewAnswer<T>): void {
    if (!this.stopped && number === this.latest) this.onAnswer(answer);
  }
}
