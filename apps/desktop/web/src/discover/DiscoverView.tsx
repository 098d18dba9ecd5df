import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Search } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { api } from "../lib/api";
import { toastFailure } from "../lib/attempt";
import { useStatusMove } from "../lib/jobChanges";
import { queryKeys, refreshAllKeys } from "../lib/queryKeys";
import type { DocumentKind, Status } from "../lib/types";
import { useMediaQuery } from "../lib/useMediaQuery";
import { ViewHeader } from "../shell/ViewHeader";
import type { ViewId } from "../shell/views";
import { Segmented, Switch } from "../ui/controls";
import { IconInput } from "../ui/IconInput";
import {
  DISCOVER_MODES,
  PROBE_FILTER,
  discoverKeyAction,
  isInsideDialog,
  isTypingTarget,
  listFilter,
  movedSelection,
  selectionAfterTriage,
  type DiscoverMode,
} from "./discoverLogic";
import { JobDetailPane } from "./JobDetailPane";
import { JobList, type RowRequest } from "./JobList";
import { ScanButton, ScanProgressBar } from "./ScanButton";
import { SetupChecklist } from "./SetupChecklist";
import { useScanRunner } from "./useScanRunner";

// Below this window width the header cannot hold the modes beside the
// remote switch, the full-width filter field and the scan button, so the
// modes move to the top of the list they choose.
const MODES_OVER_LIST = "(max-width: 1179px)";

export interface DiscoverViewProps {
  focusJob: number | null;
  onFocusHandled: () => void;
  onGoTo: (view: ViewId) => void;
  onOpenDocs: (jobId: number, kind: DocumentKind) => void;
}

export function DiscoverView({ focusJob, onFocusHandled, onGoTo, onOpenDocs }: DiscoverViewProps) {
  const client = useQueryClient();
  const [mode, setMode] = useState<DiscoverMode>("inbox");
  const [text, setText] = useState("");
  const [remoteOnly, setRemoteOnly] = useState(false);
  const [selected, setSelected] = useState<number | null>(null);
  // Moves by key and jobs opened from elsewhere bring their row into view.
  const [rowToShow, setRowToShow] = useState<RowRequest | null>(null);
  // After a triage leaves nothing to select, the first-row rule waits for
  // the refreshed list so the triaged job is not picked again.
  const [holdFirstRow, setHoldFirstRow] = useState(false);
  const scan = useScanRunner();
  const modesOverList = useMediaQuery(MODES_OVER_LIST);

  const filter = listFilter(mode, text, remoteOnly);
  const list = useQuery({ queryKey: queryKeys.jobs(filter), queryFn: () => api.listJobs(filter) });
  const probe = useQuery({ queryKey: queryKeys.anyJobs, queryFn: () => api.listJobs(PROBE_FILTER) });
  const jobs = list.data;
  const setup = !list.isLoading && probe.data !== undefined && probe.data.length === 0;

  useEffect(() => {
    if (focusJob === null) return;
    setMode("all");
    setSelected(focusJob);
    setRowToShow({ id: focusJob });
    onFocusHandled();
  }, [focusJob, onFocusHandled]);

  useEffect(() => {
    if (selected === null && !holdFirstRow && focusJob === null && jobs && jobs.length > 0) setSelected(jobs[0].id);
  }, [selected, holdFirstRow, focusJob, jobs]);

  // The key handler reads the latest state through a ref, so it is set up once.
  const latest = useRef({ jobs, selected, setup });
  latest.current = { jobs, selected, setup };

  const triageMove = useStatusMove({ onError: toastFailure });
  const triage = async (status: Status) => {
    const { jobs: before, selected: id } = latest.current;
    if (id === null || !(await triageMove({ id, status }))) return;
    const next = selectionAfterTriage(
      (before ?? []).map((job) => job.id),
      id,
    );
    setSelected(next);
    setHoldFirstRow(next === null);
    await refreshAllKeys(client);
    setHoldFirstRow(false);
  };
  const triageRef = useRef(triage);
  triageRef.current = triage;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (latest.current.setup) return;
      const action = discoverKeyAction({
        key: event.key,
        metaKey: event.metaKey,
        ctrlKey: event.ctrlKey,
        altKey: event.altKey,
        typing: isTypingTarget(event.target) || isInsideDialog(event.target),
      });
      if (!action) return;
      if (action.kind === "triage") {
        void triageRef.current(action.status);
        return;
      }
      event.preventDefault();
      const ids = (latest.current.jobs ?? []).map((job) => job.id);
      const next = movedSelection(ids, latest.current.selected, action.step);
      if (next === null) return;
      setSelected(next);
      setRowToShow({ id: next });
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);

  const changeMode = (next: DiscoverMode) => {
    setMode(next);
    setSelected(null);
  };

  const modes = <Segmented value={mode} options={DISCOVER_MODES} onChange={changeMode} />;

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title="Discover" leading={!setup && !modesOverList && modes}>
        {!setup && (
          <>
            <div className="flex shrink-0 items-center gap-2">
              <span className="text-callout whitespace-nowrap text-ink-2">Remote only</span>
              <Switch checked={remoteOnly} onChange={setRemoteOnly} label="Remote only" />
            </div>
            <div className="w-56 shrink-0">
              <IconInput
                icon={<Search size={14} />}
                className="text-ellipsis"
                aria-label="Filter jobs"
                placeholder="Filter by title, company, place"
                value={text}
                onChange={(event) => setText(event.target.value)}
              />
            </div>
          </>
        )}
        <ScanButton running={scan.running} progress={scan.progress} onScan={() => void scan.run()} />
      </ViewHeader>
      <ScanProgressBar running={scan.running} progress={scan.progress} />
      {setup ? (
        <div className="scroll flex-1">
          <SetupChecklist onGoTo={onGoTo} onScan={() => void scan.run()} scanning={scan.running} />
        </div>
      ) : (
        <div className="flex min-h-0 flex-1">
          <div className="flex w-[372px] shrink-0 flex-col border-r-[0.5px] border-hairline">
            {modesOverList && <div className="shrink-0 px-2 pt-2">{modes}</div>}
            <div className="scroll min-h-0 flex-1">
              <JobList
                jobs={jobs}
                loading={list.isLoading}
                mode={mode}
                selected={selected}
                rowToShow={rowToShow}
                onSelect={setSelected}
              />
            </div>
          </div>
          <div className="min-w-0 flex-1">
            {selected === null ? (
              <div className="flex h-full items-center justify-center text-body text-ink-3">Select a job</div>
            ) : (
              <JobDetailPane
                key={selected}
                jobId={selected}
                onTriage={(status) => void triage(status)}
                onOpenDocs={(kind) => onOpenDocs(selected, kind)}
              />
            )}
          </div>
        </div>
      )}
    </div>
  );
}
