import * as Dialog from "@radix-ui/react-dialog";
import { useQuery } from "@tanstack/react-query";
import { Command } from "cmdk";
import { motion } from "motion/react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { toast } from "sonner";
import { FitBadge } from "../discover/FitBadge";
import { newJobsTitle } from "../discover/scanText";
import { api, errorText } from "../lib/api";
import { queryKeys } from "../lib/queryKeys";
import type { JobSummary } from "../lib/types";
import { STATUS_LABELS } from "../lib/vocabulary";
import type { ViewId } from "../shell/views";
import { OverlayDialog } from "../ui/OverlayDialog";
import { paletteGroups, searchesJobs, type FixedAction, type FixedEntry } from "./paletteEntries";

export interface CommandMenuProps {
  open: boolean;
  // A new value lays the menu afresh over the overlays opened beneath it
  // since, its text and highlight kept.
  layer?: number;
  onClose: () => void;
  onNavigate: (view: ViewId) => void;
  onOpenJob: (id: number) => void;
  onAdd: () => void;
}

const SEARCH_LIMIT = 8;
const PANEL_SPRING = { type: "spring", stiffness: 500, damping: 34 } as const;

// A check from the menu reports only its outcome and refreshes nothing: the
// views show the new jobs when they next read their lists.
function checkForNewJobs() {
  toast.promise(api.scanAll(), {
    loading: "Checking your companies for new jobs…",
    success: (summary) => newJobsTitle(summary.new_jobs),
    error: errorText,
  });
}

const ENTRY =
  "flex h-9 items-center gap-2.5 rounded-[7px] px-2.5 text-body text-ink data-[selected=true]:bg-selection data-[selected=true]:text-white";

// A long title gives way before the company does, so that the row always
// says where the job is.
function JobEntry({ job, onChoose }: { job: JobSummary; onChoose: () => void }) {
  return (
    <Command.Item value={`job-${job.id}`} onSelect={onChoose} className={ENTRY}>
      <span className="flex min-w-0 flex-1">
        <span className="truncate">{job.title}</span>
        <span className="max-w-[60%] shrink-0 overflow-hidden text-ellipsis whitespace-pre opacity-60">
          {" "}
          at {job.company}
        </span>
      </span>
      <span className="shrink-0 text-caption opacity-60">{STATUS_LABELS[job.status]}</span>
      <FitBadge score={job.score} band={job.band} />
    </Command.Item>
  );
}

function FixedItem({ entry, onChoose }: { entry: FixedEntry; onChoose: () => void }) {
  const Icon = entry.icon;
  return (
    <Command.Item value={entry.label} onSelect={onChoose} className={`group ${ENTRY}`}>
      <Icon size={16} className="shrink-0 text-ink-3 group-data-[selected=true]:text-white" />
      <span className="truncate">{entry.label}</span>
    </Command.Item>
  );
}

const GROUP =
  "[&_[cmdk-group-heading]]:px-2.5 [&_[cmdk-group-heading]]:py-1.5 [&_[cmdk-group-heading]]:text-caption [&_[cmdk-group-heading]]:text-ink-3";

// The highlighted entry in view, with its group's heading when it is the
// group's first entry.
function scrollHighlightIntoView(list: HTMLElement | null) {
  const entry = list?.querySelector<HTMLElement>('[cmdk-item][aria-selected="true"]');
  if (!entry) return;
  if (entry.parentElement?.firstElementChild === entry) {
    entry.closest("[cmdk-group]")?.querySelector("[cmdk-group-heading]")?.scrollIntoView({ block: "nearest" });
  }
  entry.scrollIntoView({ block: "nearest" });
}

// The keyboard-first palette over every view. Its text outlives the menu:
// closing it without choosing keeps the text and its job results for the
// next opening.
export function CommandMenu({ open, layer = 0, onClose, onNavigate, onOpenJob, onAdd }: CommandMenuProps) {
  const [text, setText] = useState("");
  // The highlighted entry's value, held here so that it outlives a new
  // layer; each opening starts from the first entry.
  const [highlight, setHighlight] = useState("");
  const [shownOpen, setShownOpen] = useState(open);
  if (open !== shownOpen) {
    setShownOpen(open);
    if (open) setHighlight("");
  }
  const search = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  // Where the focus goes back to when the menu closes: where it was when
  // the menu was laid, such as a field of the sheet beneath it.
  const returnFocus = useRef<HTMLElement | null>(null);
  const searching = open && searchesJobs(text);
  const { data: jobs } = useQuery({
    queryKey: queryKeys.paletteJobs(text),
    queryFn: () => api.listJobs({ query: text, limit: SEARCH_LIMIT }),
    enabled: searching,
  });
  const groups = paletteGroups(text, searching ? (jobs ?? []) : []);
  // Entries that appear or go keep the highlight where it is, and in view.
  const shownEntries = groups
    .flatMap((group) => group.entries.map((entry) => ("id" in entry ? entry.id : entry.label)))
    .join("\n");
  useEffect(() => scrollHighlightIntoView(list.current), [shownEntries]);

  const choose = (effect: () => void) => () => {
    effect();
    setText("");
    onClose();
  };
  const run = (action: FixedAction) => {
    if (action.kind === "navigate") onNavigate(action.view);
    else if (action.kind === "add") onAdd();
    else checkForNewJobs();
  };

  // Ctrl+K belongs to the shell, which closes the menu; the palette must not
  // also read it as "previous entry".
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.ctrlKey && (event.key === "k" || event.key === "K")) event.preventDefault();
  };

  return (
    <OverlayDialog key={layer} open={open} onClose={onClose} fade={{ duration: 0.12 }} layer="z-50">
      <Dialog.Content
        forceMount
        asChild
        aria-describedby={undefined}
        onOpenAutoFocus={(event) => {
          returnFocus.current = document.activeElement as HTMLElement | null;
          // The caret after the text, so that typing goes on from it.
          event.preventDefault();
          const field = search.current;
          field?.focus();
          field?.setSelectionRange(field.value.length, field.value.length);
        }}
        onCloseAutoFocus={(event) => {
          // Only a focus that left with the menu goes back: one that moved on
          // meanwhile (to a sheet opened by an entry, or to the menu laid
          // afresh) stays where it is. Going back scrolls nothing, so a job
          // row the chosen entry brought into view stays in view.
          event.preventDefault();
          if (document.activeElement === document.body) returnFocus.current?.focus({ preventScroll: true });
        }}
      >
        <motion.div
          className="fixed inset-x-0 top-[14vh] z-50 mx-auto w-[580px] max-w-[calc(100vw-32px)] overflow-hidden rounded-[14px] bg-surface/95 shadow-[0_0_0_0.5px_var(--color-hairline),0_24px_60px_rgb(0_0_0/0.25)] backdrop-blur-[40px]"
          initial={{ opacity: 0, y: -6, scale: 0.97 }}
          animate={{ opacity: 1, y: 0, scale: 1 }}
          exit={{ opacity: 0, scale: 0.98 }}
          transition={PANEL_SPRING}
        >
          <Dialog.Title className="sr-only">Command menu</Dialog.Title>
          <Command
            label="Command menu"
            shouldFilter={false}
            value={highlight}
            onValueChange={setHighlight}
            onKeyDown={onKeyDown}
          >
            <Command.Input
              ref={search}
              value={text}
              onValueChange={setText}
              placeholder="Search jobs, or type a command"
              className="h-12 w-full border-b-[0.5px] border-hairline bg-transparent px-4 text-headline text-ink outline-none placeholder:text-ink-3"
            />
            <Command.List ref={list} className="scroll max-h-[360px] p-1.5">
              {groups.length === 0 && <p className="py-6 text-center text-callout text-ink-3">No matches</p>}
              {groups.map((group) => (
                <Command.Group key={group.heading} heading={group.heading} className={GROUP}>
                  {group.heading === "Jobs"
                    ? group.entries.map((job) => (
                        <JobEntry key={job.id} job={job} onChoose={choose(() => onOpenJob(job.id))} />
                      ))
                    : group.entries.map((entry) => (
                        <FixedItem key={entry.label} entry={entry} onChoose={choose(() => run(entry.action))} />
                      ))}
                </Command.Group>
              ))}
            </Command.List>
          </Command>
        </motion.div>
      </Dialog.Content>
    </OverlayDialog>
  );
}
