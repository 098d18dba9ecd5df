import { useQuery } from "@tanstack/react-query";
import { Plus, Search } from "lucide-react";
import { api } from "../lib/api";
import { PIPELINE_COUNTS_INTERVAL_MS, queryKeys } from "../lib/queryKeys";
import { KeyHint } from "../ui/marks";
import { NavItem } from "./NavItem";
import { sidebarCounts } from "./sidebarCounts";
import { viewEntry, type ViewId } from "./views";

const MAIN_GROUP: readonly ViewId[] = ["discover", "pipeline", "resume", "sources"];
const YOU_GROUP: readonly ViewId[] = ["profile", "settings"];

export function Sidebar({
  view,
  onNavigate,
  onAdd,
  onSearch,
}: {
  view: ViewId;
  onNavigate: (view: ViewId) => void;
  onAdd: () => void;
  onSearch: () => void;
}) {
  const { data } = useQuery({
    queryKey: queryKeys.pipelineCounts,
    queryFn: api.pipelineCounts,
    refetchInterval: PIPELINE_COUNTS_INTERVAL_MS,
  });
  const counts = sidebarCounts(data);
  const countOf: Partial<Record<ViewId, number>> = {
    discover: counts.discover,
    pipeline: counts.pipeline,
  };

  const group = (ids: readonly ViewId[]) => (
    <nav className="flex flex-col gap-0.5 px-3">
      {ids.map((id) => {
        const entry = viewEntry(id);
        return (
          <NavItem
            key={id}
            active={view === id}
            icon={entry.icon}
            label={entry.label}
            count={countOf[id]}
            onClick={() => onNavigate(id)}
          />
        );
      })}
    </nav>
  );

  return (
    <aside className="flex w-58 shrink-0 flex-col bg-sidebar">
      <div className="drag h-13 shrink-0" data-drag-region />
      <button
        type="button"
        onClick={onSearch}
        className="mx-3 mb-4 flex h-7 items-center gap-2 rounded-control bg-fill px-2 text-left transition-colors hover:bg-fill-strong"
      >
        <Search size={14} className="text-ink-3" />
        <span className="flex-1 text-callout text-ink-3">Search</span>
        <KeyHint>⌘K</KeyHint>
      </button>
      {group(MAIN_GROUP)}
      <p className="mt-5 mb-1 px-5 text-caption font-medium text-ink-3">You</p>
      {group(YOU_GROUP)}
      <div className="mt-auto p-3">
        <button
          type="button"
          onClick={onAdd}
          className="flex h-8 w-full items-center gap-2 rounded-control px-2 text-callout font-medium text-ink-2 transition-colors hover:bg-fill hover:text-ink"
        >
          <Plus size={16} />
          <span className="flex-1 text-left">Add a job</span>
          <KeyHint>⌘N</KeyHint>
        </button>
      </div>
    </aside>
  );
}
