import { describe, expect, it, vi } from "vitest";
import { chooseTransport, decodeAnswer, EventRegistry } from "./bridge";

describe("decodeAnswer", () => {
  it.each([
    ['{"ok":null}', null],
    ['{"ok":[{"status":"new","count":2}]}', [{ status: "new", count: 2 }]],
    ['{"ok":"text"}', "text"],
  ])("resolves %s", (envelope, value) => {
    expect(decodeAnswer(envelope)).toEqual(value);
  });

  it("rejects with the back end's sentence unchanged", () => {
    expect.assertions(1);
    try {
      decodeAnswer('{"error":"Command nope not found"}');
    } catch (failure) {
      expect(failure).toBe("Command nope not found");
    }
  });

  it.each(["", "not json", "null", "[]", '{"neither":1}'])("treats %j as a broken answer", (envelope) => {
    expect(() => decodeAnswer(envelope)).toThrow(Error);
  });
});

describe("EventRegistry", () => {
  it("delivers to every handler of the event until it is removed", () => {
    const registry = new EventRegistry();
    const first = vi.fn();
    const second = vi.fn();
    const other = vi.fn();
    const a = registry.add("scan://progress", first);
    const b = registry.add("scan://progress", second);
    registry.add("letter://progress", other);
    expect([a.first, b.first]).toEqual([true, false]);

    registry.deliver("scan://progress", { done: 1 });
    a.remove();
    registry.deliver("scan://progress", { done: 2 });

    expect(first.mock.calls).toEqual([[{ done: 1 }]]);
    expect(second.mock.calls).toEqual([[{ done: 1 }], [{ done: 2 }]]);
    expect(other).not.toHaveBeenCalled();
  });
});

describe("the window transport", () => {
  it("posts the command and its arguments and receives events through the hook", async () => {
    const postMessage = vi.fn(async () => '{"ok":3}');
    const globals: Parameters<typeof chooseTransport>[0] = {
      webkit: { messageHandlers: { marrowin: { postMessage } } },
    };
    const transport = chooseTransport(globals);

    expect(decodeAnswer(await transport.send("add_board", { provider: "lever" }))).toBe(3);
    expect(postMessage).toHaveBeenCalledWith({ command: "add_board", args: { provider: "lever" } });

    const handler = vi.fn();
    const stop = transport.subscribe("scan://progress", handler);
    globals.__marrowinEvent?.("scan://progress", { done: 1, total: 2 });
    stop();
    globals.__marrowinEvent?.("scan://progress", { done: 2, total: 2 });
    expect(handler.mock.calls).toEqual([[{ done: 1, total: 2 }]]);
  });
});

describe("the loopback transport", () => {
  const answerWith = (status: number, type: string, body: string) =>
    vi.fn(async () => new Response(body, { status, headers: { "Content-Type": type } }));

  it("posts the call and hands back the envelope", async () => {
    const fetchMock = answerWith(200, "application/json", '{"ok":[]}');
    vi.stubGlobal("fetch", fetchMock);
    const transport = chooseTransport({});
    expect(decodeAnswer(await transport.send("list_boards", {}))).toEqual([]);
    expect(fetchMock).toHaveBeenCalledWith("/bridge/invoke", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      credentials: "same-origin",
      body: '{"command":"list_boards","args":{}}',
    });
    vi.unstubAllGlobals();
  });

  it("turns the server's own refusal into the rejection sentence", async () => {
    const sentence = "Open Marrowin through the address that `marrowin serve` printed.";
    vi.stubGlobal("fetch", answerWith(403, "text/plain; charset=utf-8", sentence));
    const transport = chooseTransport({});
    expect.assertions(1);
    try {
      decodeAnswer(await transport.send("list_boards", {}));
    } catch (failure) {
      expect(failure).toBe(sentence);
    }
    vi.unstubAllGlobals();
  });
});
