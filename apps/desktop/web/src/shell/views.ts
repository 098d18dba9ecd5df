// The six views in sidebar and shortcut order (Ctrl or ⌘ with 1 to 6).
import { Building2, FileText, Inbox, SlidersHorizontal, SquareKanban, User, type LucideIcon } from "lucide-react";

export type ViewId = "discover" | "pipeline" | "resume" | "sources" | "profile" | "settings";

export interface ViewEntry {
  id: ViewId;
  label: string;
  icon: LucideIcon;
}

export const VIEWS: readonly ViewEntry[] = [
  { id: "discover", label: "Discover", icon: Inbox },
  { id: "pipeline", label: "Pipeline", icon: SquareKanban },
  { id: "resume", label: "Documents", icon: FileText },
  { id: "sources", label: "Companies", icon: Building2 },
  { id: "profile", label: "Profile", icon: User },
  { id: "settings", label: "Settings", icon: SlidersHorizontal },
];

export function viewEntry(id: ViewId): ViewEntry {
  return VIEWS.find((view) => view.id === id) as ViewEntry;
}
