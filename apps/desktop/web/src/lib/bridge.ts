// The one road from the page to the back end. Every answer arrives as an
// envelope text, {"ok": value} or {"error": "sentence"}, over one of two
// transports chosen once at start: the desktop window's script message
// handler, or fetch and server-sent events when a browser shows the page
// served on loopback.

export type EventHandler = (payload: unknown) => void;

export interface Transport {
  // Resolves with the envelope text of one call.
  send(command: string, args: Record<string, unknown>): Promise<string>;
  // Delivers every event of that name until the returned function is called.
  subscribe(event: string, handler: EventHandler): () => void;
}

// Reads an answer envelope: the value of "ok", or a rejection with the
// back end's sentence. A malformed envelope is a failure of the bridge itself.
export function decodeAnswer(envelope: string): unknown {
  let parsed: unknown;
  try {
    parsed = JSON.parse(envelope);
  } catch {
    throw new Error("The app sent an answer that could not be read.");
  }
  if (parsed !== null && typeof parsed === "object") {
    if ("ok" in parsed) return (parsed as { ok: unknown }).ok;
    if ("error" in parsed) throw (parsed as { error: unknown }).error;
  }
  throw new Error("The app sent an answer that could not be read.");
}

// Keeps the handlers of each event and hands a payload to all of them.
export class EventRegistry {
  private readonly handlers = new Map<string, Set<EventHandler>>();

  add(event: string, handler: EventHandler): { first: boolean; remove: () => void } {
    let set = this.handlers.get(event);
    const first = set === undefined;
    if (!set) {
      set = new Set();
      this.handlers.set(event, set);
    }
    set.add(handler);
    return { first, remove: () => set.delete(handler) };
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
    subscribe: (event, onEvent) => registry.add(event, onEvent).remove,
  };
}

// A browser on loopback: calls are POSTs carrying the session cookie, events
// come over one server-sent event stream opened on the first subscription.
function serveTransport(): Transport {
  const registry = new EventRegistry();
  let source: EventSource | null = null;
  return {
    send: async (command, args) => {
      const response = await fetch("/bridge/invoke", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        credentials: "same-origin",
        body: JSON.stringify({ command, args }),
      });
      const text = await response.text();
      // A refusal by the server itself (say, after it restarted with a new
      // token) is a sentence, not an envelope.
      const isEnvelope = response.headers.get("Content-Type")?.startsWith("application/json");
      return isEnvelope ? text : JSON.stringify({ error: text });
    },
    subscribe: (event, onEvent) => {
      const { first, remove } = registry.add(event, onEvent);
      source ??= new EventSource("/bridge/events");
      if (first) {
        source.addEventListener(event, (message) => {
          registry.deliver(event, JSON.parse((message as MessageEvent<string>).data));
        });
      }
      return remove;
    },
  };
}

export function chooseTransport(globals: WindowHooks): Transport {
  const handler = globals.webkit?.messageHandlers?.marrowin;
  return handler ? windowTransport(handler, globals) : serveTransport();
}

let current: Transport | null = null;

function transport(): Transport {
  current ??= chooseTransport(window as unknown as WindowHooks);
  return current;
}

// Calls one command (or shell operation) and resolves with its decoded answer.
export async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return decodeAnswer(await transport().send(command, args)) as T;
}

export function subscribe(event: string, handler: EventHandler): () => void {
  return transport().subscribe(event, handler);
}
