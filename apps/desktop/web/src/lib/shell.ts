// The shell operations that views use, reached through the same bridge as
// the commands under names of their own.
import { invoke, subscribe } from "./bridge";

export interface FileFilter {
  name: string;
  extensions: string[];
}

// Resolves to the function that stops listening.
export async function listen<T>(event: string, handler: (payload: T) => void): Promise<() => void> {
  return subscribe(event, (payload) => handler(payload as T));
}

export const openUrl = (url: string) => invoke<null>("shell:open_url", { url });

export const revealFile = (path: string) => invoke<null>("shell:reveal_item_in_dir", { path });

export const openFileDialog = (filter: FileFilter) => invoke<string | null>("shell:open_dialog", { filters: [filter] });

export const saveFileDialog = (defaultName: string, filter: FileFilter) =>
  invoke<string | null>("shell:save_dialog", { defaultName, filters: [filter] });

export const startDragging = () => invoke<null>("shell:start_dragging");

export const toggleMaximize = () => invoke<null>("shell:toggle_maximize");
