import { QueryObserver } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { CommandError } from "./lib/bridge";

const shown = vi.hoisted(() => vi.fn());
vi.mock("sonner", () => ({ toast: { error: shown } }));

const { createQueryClient } = await import("./queryClient");

describe("a failed read", () => {
  it.each([
    ["asked for by the user shows the back end's sentence", { toastFailure: true }, [["job 7 not found"]]],
    ["of any other kind shows nothing", undefined, []],
  ])("%s", async (_name, meta, toasts) => {
    shown.mockClear();
    const client = createQueryClient();
    const queryFn = () => Promise.reject(new CommandError("job 7 not found"));
    const observer = new QueryObserver(client, { queryKey: ["stored-letter", 7], queryFn, meta });
    const stop = observer.subscribe(() => {});
    await vi.waitFor(() => expect(observer.getCurrentResult().isError).toBe(true));
    expect(shown.mock.calls).toEqual(toasts);
    stop();
  });
});
