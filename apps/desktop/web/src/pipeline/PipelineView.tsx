import { useMemo } from "react";
import { ViewHeader } from "../shell/ViewHeader";
import { boardSubtitle, jobsByColumn } from "./board";
import { PipelineBoard } from "./PipelineBoard";
import { useBoardJobs } from "./useBoardJobs";

export function PipelineView({ onOpenJob }: { onOpenJob: (id: number) => void }) {
  const jobs = useBoardJobs();
  const columns = useMemo(() => jobsByColumn(jobs), [jobs]);
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title="Pipeline" status={boardSubtitle(jobs)} />
      <PipelineBoard columns={columns} onOpenJob={onOpenJob} />
      <footer className="shrink-0 border-t-[0.5px] border-hairline px-4 py-2.5 text-caption text-ink-3">
        Drag cards between stages. Double-click a card to open it.
      </footer>
    </div>
  );
}
