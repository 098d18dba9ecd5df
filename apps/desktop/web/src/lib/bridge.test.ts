import { afterEach, describe, expect, it, vi } from "vitest";
import {
  chooseTransport,
  CommandError,
  decodeAnswer,
  EventRegistry,
  RECONNECT_MS,
  splitEvents,
  takeSessionToken,
} from "./bridge";

// The page's address, history and tab storage, as the serve transport sees them.
function pageAt(href: string, stored: Record<string, string> = {}) {
  const page = {
    location: { href },
    history: {
      state: { view: "discover" },
      replaceState: vi.fn((_state: unknown, _unused: string, url: string) => {
        page.location.href = new URL(url, page.location.href).href;
      }),
    },
    sessionStorage: {
      getItem: (key: string) => stored[key] ?? null,
      setItem: (key: string, value: string) => void (stored[key] = value),
    },
  };
  return page;
}

describe("decodeAnswer", () => {
  it.each([
    ['{"ok":null}', null],
    ['{"ok":[{"status":"new","count":2}]}', [{ status: "new", count: 2 }]],
    ['{"ok":"text"}', "text"],
  ])("resolves %s", (envelope, value) => {
    expect(decodeAnswer(envelope)).toEqual(value);
  });

  it("rejects with a CommandError whose message is the back end's sentence unchanged", () => {
    expect(() => decodeAnswer('{"error":"Command nope not found"}')).toThrow(
      new CommandError("Command nope not found"),
    );
    expect(() => decodeAnswer('{"error":"Command nope not found"}')).toThrow(CommandError);
  });

  it.each(["", "not json", "null", "[]", '{"neither":1}', '{"error":{"text":"not a sentence"}}'])(
    "treats %j as a broken answer",
    (envelope) => {
      expect(() => decodeAnswer(envelope)).toThrow(new Error("The app sent an answer that could not be read."));
    },
  );
});

describe("EventRegistry", () => {
  it("delivers to every handler of the event until it is removed", () => {
    const registry = new EventRegistry();
    const first = vi.fn();
    const second = vi.fn();
    const other = vi.fn();
    const removeFirst = registry.add("scan://progress", first);
    registry.add("scan://progress", second);
    registry.add("letter://progress", other);

    registry.deliver("scan://progress", { done: 1 });
    removeFirst();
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
      ...pageAt("marrowin://app/"),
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

describe("takeSessionToken", () => {
  it("takes the token from the address once, keeps it for the tab and leaves the rest of the address", () => {
    const stored: Record<string, string> = {};
    const page = pageAt("http://127.0.0.1:4823/?view=2&token=abc#top", stored);
    expect(takeSessionToken(page)).toBe("abc");
    expect(page.location.href).toBe("http://127.0.0.1:4823/?view=2#top");
    expect(page.history.replaceState).toHaveBeenCalledWith({ view: "discover" }, "", "/?view=2#top");

    const reloaded = pageAt("http://127.0.0.1:4823/?view=2#top", stored);
    expect(takeSessionToken(reloaded)).toBe("abc");
    expect(reloaded.history.replaceState).not.toHaveBeenCalled();
  });

  it("keeps the token for the page alone where the browser refuses storage", () => {
    const page = {
      ...pageAt("http://127.0.0.1:4823/?token=abc"),
      get sessionStorage(): Storage {
        throw new DOMException("storage is off", "SecurityError");
      },
    };
    expect(takeSessionToken(page)).toBe("abc");
    expect(page.location.href).toBe("http://127.0.0.1:4823/");
  });

  it("has no token for a page opened without one", () => {
    expect(takeSessionToken(pageAt("http://127.0.0.1:4823/"))).toBe("");
  });
});

describe("splitEvents", () => {
  it.each([
    ["", [], ""],
    ['event: scan://progress\ndata: {"done":1}\n\n', [{ event: "scan://progress", data: '{"done":1}' }], ""],
    [
      "event: a\ndata: 1\n\nevent: b\ndata: 2\n\nevent: c\nda",
      [
        { event: "a", data: "1" },
        { event: "b", data: "2" },
      ],
      "event: c\nda",
    ],
    [": keep-alive\n\ndata:x\ndata: y\n\n", [{ event: "message", data: "x\ny" }], ""],
    ["event: no data\n\n", [], ""],
  ])("reads %j", (text, events, rest) => {
    expect(splitEvents(text)).toEqual({ events, rest });
  });
});

describe("the loopback transport", () => {
  const answerWith = (status: number, type: string, body: string) =>
    vi.fn(async () => new Response(body, { status, headers: { "Content-Type": type } }));
  const loopback = () => chooseTransport(pageAt("http://127.0.0.1:4823/?token=abc"));

  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("posts the call with the token in its Authorization field and hands back the envelope", async () => {
    const fetchMock = answerWith(200, "application/json", '{"ok":[]}');
    vi.stubGlobal("fetch", fetchMock);
    expect(decodeAnswer(await loopback().send("list_boards", {}))).toEqual([]);
    expect(fetchMock).toHaveBeenCalledWith("/bridge/invoke", {
      method: "POST",
      headers: { Authorization: "Bearer abc", "Content-Type": "application/json" },
      credentials: "omit",
      body: '{"command":"list_boards","args":{}}',
    });
  });

  it("turns the server's own refusal into the rejection sentence", async () => {
    const sentence = "Open Marrowin through the address that `marrowin serve` printed.";
    vi.stubGlobal("fetch", answerWith(403, "text/plain; charset=utf-8", sentence));
    const envelope = await loopback().send("list_boards", {});
    expect(() => decodeAnswer(envelope)).toThrow(new CommandError(sentence));
  });

  it("reads events from one stream with the token, split however they arrive, and opens it again when it breaks", async () => {
    vi.useFakeTimers();
    const streams: ReadableStreamDefaultController<Uint8Array>[] = [];
    const fetchMock = vi.fn(async () => {
      const body = new ReadableStream<Uint8Array>({ start: (controller) => void streams.push(controller) });
      return new Response(body, { status: 200, headers: { "Content-Type": "text/event-stream" } });
    });
    vi.stubGlobal("fetch", fetchMock);
    const transport = loopback();
    const scans = vi.fn();
    const letters = vi.fn();
    transport.subscribe("scan://progress", scans);
    transport.subscribe("letter://progress", letters);
    await vi.waitFor(() => expect(streams).toHaveLength(1));
    expect(fetchMock).toHaveBeenCalledWith("/bridge/events", {
      headers: { Authorization: "Bearer abc" },
      credentials: "omit",
      cache: "no-store",
    });

    const bytes = new TextEncoder().encode('event: scan://progress\ndata: {"done":1}\n\nevent: letter://pro');
    streams[0].enqueue(bytes.slice(0, 20));
    streams[0].enqueue(bytes.slice(20));
    streams[0].enqueue(new TextEncoder().encode('gress\ndata: {"stage":"review"}\n\n'));
    await vi.waitFor(() => expect(letters).toHaveBeenCalledWith({ stage: "review" }));
    expect(scans.mock.calls).toEqual([[{ done: 1 }]]);

    streams[0].error(new TypeError("network error"));
    await vi.advanceTimersByTimeAsync(RECONNECT_MS);
    await vi.waitFor(() => expect(streams).toHaveLength(2));
  });
});
