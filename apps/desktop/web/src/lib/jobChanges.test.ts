import { MutationObserver } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { createQueryClient } from "../queryClient";
import { STATUS_MOVE, sendUnlessPending, type StatusMove } from "./jobChanges";

// A status move whose answer the test releases by hand.
function pendingMoves() {
  const client = createQueryClient();
  const answers: Array<(ok: boolean) => void> = [];
  const sent = vi.fn(
    (move: StatusMove) =>
      new Promise((resolve, reject) => answers.push((ok) => (ok ? resolve(move) : reject(new Error("refused"))))),
  );
  const send = (move: StatusMove) =>
    new MutationObserver(client, { mutationKey: STATUS_MOVE, mutationFn: sent }).mutate(move);
  return { client, sent, answers, press: (move: StatusMove) => sendUnlessPending(client, STATUS_MOVE, move, send) };
}

describe("sendUnlessPending", () => {
  it("holds back a second press for the same job until the first has settled", async () => {
    const { sent, answers, press } = pendingMoves();
    const first = press({ id: 1, status: "saved" });
    expect(await press({ id: 1, status: "skip" })).toBe(false);
    await vi.waitFor(() => expect(answers).toHaveLength(1));

    answers[0](true);
    expect(await first).toBe(true);
    const again = press({ id: 1, status: "skip" });
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    expect(sent).toHaveBeenCalledTimes(2);
    answers[1](false);
    expect(await again).toBe(false);
  });

  it("lets changes of other jobs through while one is on its way", async () => {
    const { sent, answers, press } = pendingMoves();
    const moves = [press({ id: 1, status: "applied" }), press({ id: 2, status: "applied" })];
    await vi.waitFor(() => expect(sent.mock.calls.map(([move]) => move.id)).toEqual([1, 2]));
    answers.forEach((answer) => answer(true));
    expect(await Promise.all(moves)).toEqual([true, true]);
  });
});
