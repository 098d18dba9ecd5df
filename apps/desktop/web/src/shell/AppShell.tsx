import { useCallback, useEffect, useState } from "react";
import { startDragging, toggleMaximize } from "../lib/shell";
import type { DocumentKind } from "../lib/types";
import { CompaniesView } from "../companies/CompaniesView";
import { DiscoverView } from "../discover/DiscoverView";
import { DocumentsView, type DocumentTarget } from "../documents/DocumentsView";
import { AddJobSheet } from "../overlays/AddJobSheet";
import { CommandMenu } from "../overlays/CommandMenu";
import { PipelineView } from "../pipeline/PipelineView";
import { ProfileView } from "../profile/ProfileView";
import { SettingsView } from "../settings/SettingsView";
import { FadeSwitch } from "./FadeSwitch";
import { PlaceholderView } from "./PlaceholderView";
import { shortcutFor } from "./shortcuts";
import { Sidebar } from "./Sidebar";
import { viewEntry, type ViewId } from "./views";
import { windowDrag } from "./windowDrag";

// A window that did not move or resize has nothing more to tell the user.
const drag = windowDrag({
  startDragging: () => void startDragging().catch(() => {}),
  toggleMaximize: () => void toggleMaximize().catch(() => {}),
});

export function AppShell() {
  const [view, setView] = useState<ViewId>("discover");
  const [menuOpen, setMenuOpen] = useState(false);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [menuLayer, setMenuLayer] = useState(0);
  const [focusJob, setFocusJob] = useState<number | null>(null);
  const [target, setTarget] = useState<DocumentTarget>({ jobId: null, kind: "resume" });

  const navigate = useCallback((next: ViewId) => setView(next), []);
  const openMenu = useCallback(() => setMenuOpen(true), []);
  const closeMenu = useCallback(() => setMenuOpen(false), []);
  const openSheet = useCallback(() => setSheetOpen(true), []);
  const closeSheet = useCallback(() => setSheetOpen(false), []);
  // A sheet opened while the menu is open lies beneath it: once the sheet
  // has taken its place, the menu is laid over it again.
  const raiseMenu = useCallback(() => setMenuLayer((layer) => layer + 1), []);
  const openJob = useCallback((id: number) => {
    setFocusJob(id);
    setView("discover");
  }, []);
  const focusHandled = useCallback(() => setFocusJob(null), []);
  // A new target object each time, so Documents takes it even when the
  // same job and kind are asked for again.
  const openDocs = useCallback((jobId: number, kind: DocumentKind) => {
    setTarget({ jobId, kind });
    setView("resume");
  }, []);

  const renderView = (id: ViewId) => {
    switch (id) {
      case "discover":
        return (
          <DiscoverView focusJob={focusJob} onFocusHandled={focusHandled} onGoTo={navigate} onOpenDocs={openDocs} />
        );
      case "pipeline":
        return <PipelineView onOpenJob={openJob} />;
      case "resume":
        return <DocumentsView target={target} />;
      case "sources":
        return <CompaniesView />;
      case "profile":
        return <ProfileView />;
      case "settings":
        return <SettingsView />;
      default:
        return <PlaceholderView title={viewEntry(id).label} />;
    }
  };

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event);
      if (!action) return;
      event.preventDefault();
      if (action.kind === "toggle-menu") setMenuOpen((open) => !open);
      else if (action.kind === "open-sheet") setSheetOpen(true);
      else setView(action.view);
    };
    window.addEventListener("keydown", onKeyDown);
    window.addEventListener("mousedown", drag.press);
    window.addEventListener("mousemove", drag.move);
    window.addEventListener("mouseup", drag.release);
    return () => {
      window.removeEventListener("keydown", onKeyDown);
      window.removeEventListener("mousedown", drag.press);
      window.removeEventListener("mousemove", drag.move);
      window.removeEventListener("mouseup", drag.release);
    };
  }, []);

  // The two overlays draw over everything when open, the menu above the sheet.
  return (
    <div className="flex h-full">
      <Sidebar view={view} onNavigate={navigate} onAdd={openSheet} onSearch={openMenu} />
      <main className="flex min-w-0 flex-1 flex-col border-l-[0.5px] border-hairline bg-window">
        <FadeSwitch viewKey={view} render={(id) => renderView(id as ViewId)} />
      </main>
      <AddJobSheet open={sheetOpen} onClose={closeSheet} onAdded={openJob} onShown={raiseMenu} />
      <CommandMenu
        open={menuOpen}
        layer={menuLayer}
        onClose={closeMenu}
        onNavigate={navigate}
        onOpenJob={openJob}
        onAdd={openSheet}
      />
    </div>
  );
}
