import { useLayoutEffect, useRef, type RefObject } from "react";
import type { JobSummary } from "../lib/types";
import type { DiscoverMode } from "./discoverLogic";
import { JobRow } from "./JobRow";

const EMPTY_TEXTS: Record<DiscoverMode, { title: string; line: string }> = {
  inbox: {
    title: "You're all caught up",
    line: "New roles from your companies land here. Check again later, or follow more companies.",
  },
  shortlist: { title: "Nothing here yet", line: "Save jobs from New with S, or add one with ⌘N." },
  all: { title: "Nothing here yet", line: "Save jobs from New with S, or add one with ⌘N." },
};

// A row the list is asked to bring into view. Each request is a new object,
// so asking again for the same row, after the list was scrolled away from
// it, scrolls to it again.
export interface RowRequest {
  readonly id: number;
}

// Brings the requested row into view as soon as it is drawn: at once when it
// is already listed, else after the render that draws the list holding it.
// Once shown, refreshes of the list leave the scroll position to the user.
function useRowShown(rows: RefObject<HTMLDivElement | null>, request: RowRequest | null) {
  const shown = useRef<RowRequest | null>(null);
  useLayoutEffect(() => {
    if (request === null || shown.current === request) return;
    const row = rows.current?.querySelector(`[data-id="${request.id}"]`);
    if (!row) return;
    row.scrollIntoView({ block: "nearest" });
    shown.current = request;
  });
}

// The left column: blank while the first answer is on its way, the mode's
// empty text for an empty (or failed) list, else one row per job.
export function JobList({
  jobs,
  loading,
  mode,
  selected,
  rowToShow,
  onSelect,
}: {
  jobs: readonly JobSummary[] | undefined;
  loading: boolean;
  mode: DiscoverMode;
  selected: number | null;
  rowToShow: RowRequest | null;
  onSelect: (id: number) => void;
}) {
  const rows = useRef<HTMLDivElement>(null);
  useRowShown(rows, rowToShow);
  if (loading && !jobs) return null;
  if (!jobs || jobs.length === 0) {
    const empty = EMPTY_TEXTS[mode];
    return (
      <div className="flex h-full flex-col items-center justify-center px-8 text-center">
        <p className="text-body font-semibold">{empty.title}</p>
        <p className="mt-1 text-callout text-ink-2">{empty.line}</p>
      </div>
    );
  }
  return (
    <div ref={rows} className="flex flex-col gap-0.5 p-2">
      {jobs.map((job) => (
        <div key={job.id} data-id={job.id}>
          <JobRow job={job} selected={job.id === selected} onSelect={() => onSelect(job.id)} />
        </div>
      ))}
      <p className="py-3 text-center text-caption text-ink-3">J and K to move, S to save, X to skip</p>
    </div>
  );
}
