// The global shortcuts: Ctrl or ⌘ with K, N, "," and 1 to 6. They act
// everywhere, in text fields too; other modifiers are not looked at.
import { VIEWS, type ViewId } from "./views";

export type ShortcutAction = { kind: "toggle-menu" } | { kind: "open-sheet" } | { kind: "navigate"; view: ViewId };

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
}

// Letters match in either case; the comma and the digits match on the
// character the key produced, so Shift with a digit key does nothing.
export function shortcutFor(press: KeyPress): ShortcutAction | null {
  if (!press.ctrlKey && !press.metaKey) return null;
  const key = press.key;
  if (key === "k" || key === "K") return { kind: "toggle-menu" };
  if (key === "n" || key === "N") return { kind: "open-sheet" };
  if (key === ",") return { kind: "navigate", view: "settings" };
  if (/^[1-9]$/.test(key)) {
    const view = VIEWS[Number(key) - 1];
    return view ? { kind: "navigate", view: view.id } : null;
  }
  return null;
}
