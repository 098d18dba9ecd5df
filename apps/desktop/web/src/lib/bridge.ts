// The one road from the page to the back end. Every answer arrives as an
// envelope text, {"ok": value} or {"error": "sentence"}, over one of two
// transports chosen once at start: the desktop window's script message
// handler, or fetch when a browser shows the page served on loopback.

export type EventHandler = (payload: unknown) => void;

export interface Transport {
  // Resolves with the envelope text of one call.
  send(command: string, args: Record<string, unknown>): Promise<string>;
  // Delivers every event of that name until the returned function is called.
  subscribe(event: string, handler: EventHandler): () => void;
}

// A command the back end refused. Its message is the back end's sentence,
// one sentence meant for the user; being an Error, it carries a stack that
// says where the page made the call.
export class CommandError extends Error {
  override name = "CommandError";
}

// Reads an answer envelope: the value of "ok", or a CommandError with the
// back end's sentence. A malformed envelope is a failure of the bridge itself.
export function decodeAnswer(envelope: string): unknown {
  let parsed: unknown;
  try {
    parsed = JSON.parse(envelope);
  } catch {
    throw new Error("The app sent an answer that could not be read.");
  }
  if (parsed !== null && typeof parsed === "object") {
    if ("ok" in parsed) return parsed.ok;
    if ("error" in parsed && typeof parsed.error === "string") throw new CommandError(parsed.error);
  }
  throw new Error("The app sent an answer that could not be read.");
}

// Keeps the handlers of each event and hands a payload to all of them.
export class EventRegistry {
  private readonly handlers = new Map<string, Set<EventHandler>>();

  // Answers the function that removes the handler again.
  add(event: string, handler: EventHandler): () => void {
    let set = this.handlers.get(event);
    if (!set) {
      set = new Set();
      this.handlers.set(event, set);
    }
    set.add(handler);
    return () => set.delete(handler);
  }

  deliver(event: string, payload: unknown): void {
    for (const handler of [...(this.handlers.get(event) ?? [])]) handler(payload);
  }
}

interface WebKitHandler {
  postMessage(message: unknown): Promise<unknown>;
}

interface WindowHooks {
  webkit?: { messageHandlers?: { marrowin?: WebKitHandler } };
  __marrowinEvent?: (event: string, payload: unknown) => void;
}

// The desktop window: calls go through the script message handler, whose
// reply is the envelope; the window delivers events by calling the hook that
// this transport installs.
function windowTransport(handler: WebKitHandler, hooks: WindowHooks): Transport {
  const registry = new EventRegistry();
  hooks.__marrowinEvent = (event, payload) => registry.deliver(event, payload);
  return {
    send: async (command, args) => String(await handler.postMessage({ command, args })),
    subscribe: (event, onEvent) => registry.add(event, onEvent),
  };
}

// Where the page keeps the session's token: this tab's storage for its own
// origin (port included), which a reload keeps and no other origin reads.
const TOKEN_KEY = "marrowin.session";

interface PageLocation {
  location: { href: string };
  history: { state: unknown; replaceState(data: unknown, unused: string, url: string): void };
  sessionStorage?: Pick<Storage, "getItem" | "setItem">;
}

// The token arrives once, in the address `marrowin serve` printed. The page
// keeps it and takes it out of the address, so that it is neither shown nor
// kept in the history; a reload finds it kept. Without storage (a browser
// that refuses it) the token lasts as long as the page.
export function takeSessionToken(page: PageLocation): string {
  const address = new URL(page.location.href);
  const given = address.searchParams.get("token");
  let storage: PageLocation["sessionStorage"];
  try {
    storage = page.sessionStorage;
  } catch {
    storage = undefined;
  }
  if (given !== null) {
    storage?.setItem(TOKEN_KEY, given);
    address.searchParams.delete("token");
    page.history.replaceState(page.history.state, "", address.pathname + address.search + address.hash);
  }
  return given ?? storage?.getItem(TOKEN_KEY) ?? "";
}

export interface StreamedEvent {
  event: string;
  data: string;
}

// Reads the server's event stream from text as it arrives: every event whose
// blank line has come, and the text of the one still arriving. The server
// ends its lines with a line feed alone.
export function splitEvents(text: string): { events: StreamedEvent[]; rest: string } {
  const blocks = text.split("\n\n");
  const rest = blocks.pop() ?? "";
  const events: StreamedEvent[] = [];
  for (const block of blocks) {
    let event = "message";
    const data: string[] = [];
    for (const line of block.split("\n")) {
      const colon = line.indexOf(":");
      if (colon <= 0) continue; // a comment, or a line without a field
      const field = line.slice(0, colon);
      const value = line.slice(colon + 1).replace(/^ /, "");
      if (field === "event") event = value;
      else if (field === "data") data.push(value);
    }
    if (data.length > 0) events.push({ event, data: data.join("\n") });
  }
  return { events, rest };
}

// How long the page waits before it opens the event stream again after the
// stream broke, as a browser's own event source would.
export const RECONNECT_MS = 3000;

// A browser on loopback: calls are POSTs, and the events one stream opened
// on the first subscription, both with the token in their Authorization
// field. Browsers send a cookie to every port of the host, and an event
// source cannot send a field, so the events are read through fetch.
function serveTransport(token: string): Transport {
  const registry = new EventRegistry();
  const headers = { Authorization: `Bearer ${token}` };
  let listening = false;

  async function readEvents(): Promise<void> {
    for (;;) {
      try {
        const response = await fetch("/bridge/events", { headers, credentials: "omit", cache: "no-store" });
        // A refusal stays a refusal: the token of this page will not change.
        if (!response.ok || !response.body) return;
        const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
        let text = "";
        for (let read = await reader.read(); !read.done; read = await reader.read()) {
          const { events, rest } = splitEvents(text + read.value);
          text = rest;
          for (const { event, data } of events) registry.deliver(event, JSON.parse(data));
        }
      } catch {
        // The stream broke; it opens again below.
      }
      await new Promise((resume) => setTimeout(resume, RECONNECT_MS));
    }
  }

  return {
    send: async (command, args) => {
      const response = await fetch("/bridge/invoke", {
        method: "POST",
        headers: { ...headers, "Content-Type": "application/json" },
        credentials: "omit",
        body: JSON.stringify({ command, args }),
      });
      const text = await response.text();
      // A refusal by the server itself (say, after it restarted with a new
      // token) is a sentence, not an envelope.
      const isEnvelope = response.headers.get("Content-Type")?.startsWith("application/json");
      return isEnvelope ? text : JSON.stringify({ error: text });
    },
    subscribe: (event, onEvent) => {
      const remove = registry.add(event, onEvent);
      if (!listening) {
        listening = true;
        void readEvents();
      }
      return remove;
    },
  };
}

export function chooseTransport(globals: WindowHooks & PageLocation): Transport {
  const handler = globals.webkit?.messageHandlers?.marrowin;
  return handler ? windowTransport(handler, globals) : serveTransport(takeSessionToken(globals));
}

let current: Transport | null = null;

function transport(): Transport {
  current ??= chooseTransport(window);
  return current;
}

// Calls one command (or shell operation) and resolves with its decoded answer.
export async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return decodeAnswer(await transport().send(command, args)) as T;
}

export function subscribe(event: string, handler: EventHandler): () => void {
  return transport().subscribe(event, handler);
}
