import { memo } from "react";
import type { JobSummary } from "../lib/types";
import { cardRuns, sameJobs } from "./board";
import { PipelineCard } from "./PipelineCard";

interface CardsProps {
  jobs: readonly JobSummary[];
  onOpen: (id: number) => void;
}

// A run in view is painted whole, and a drop paints again what its columns
// show: runs of a few cards keep that close to what is on screen, and still
// few enough for the browser's check of each on every frame of a drag.
const CARDS_PER_RUN = 8;
// A card with a one-line title, and the space between cards.
const CARD_GAP = 8;
const CARD_PITCH = 76 + CARD_GAP;
// A run keeps its drawing inside its box, so it reaches past its cards by
// as much as their shadows and focus rings do: above and below into the
// column's padding, and at the sides into space of its own, since an engine
// may count a column's side padding again after what reaches into it, and
// scroll the column sideways by that much.
const RUN_INSET = 4;

// Every change of the board list gives each column a list of its own; the
// cards are drawn again only when the jobs in that list are.
const sameCards = (a: CardsProps, b: CardsProps) => a.onOpen === b.onOpen && sameJobs(a.jobs, b.jobs);

// A run of a column's cards. A board holds up to 2,000 cards: the browser
// lays out and paints only the runs in view (until a run is first shown its
// cards' usual height stands in for it), so that opening the board and
// moving a card cost about the same at any count. Runs rather than single
// cards, because the browser checks every such element for visibility on
// each frame of a drag.
const CardRun = memo(function CardRun({ jobs, onOpen }: CardsProps) {
  return (
    <div
      className="-my-1 flex shrink-0 flex-col gap-2 p-1 [content-visibility:auto]"
      style={{ containIntrinsicBlockSize: `auto ${jobs.length * CARD_PITCH - CARD_GAP + 2 * RUN_INSET}px` }}
    >
      {jobs.map((job) => (
        <PipelineCard key={job.id} job={job} onOpen={onOpen} />
      ))}
    </div>
  );
}, sameCards);

// The cards of one column in runs of a few: a drop redraws only the columns
// it takes a card from or gives one to, and there only the runs it changes.
export const ColumnCards = memo(function ColumnCards({ jobs, onOpen }: CardsProps) {
  if (jobs.length === 0) {
    return (
      <div className="mx-1 flex h-24 shrink-0 items-center justify-center rounded-[10px] border border-dashed border-fill-strong text-caption text-ink-3">
        Drop a job here
      </div>
    );
  }
  // Every run but the first begins at a card of its own choosing, which
  // names it.
  return cardRuns(jobs, CARDS_PER_RUN).map((run, i) => (
    <CardRun key={i === 0 ? "first" : run[0].id} jobs={run} onOpen={onOpen} />
  ));
}, sameCards);
