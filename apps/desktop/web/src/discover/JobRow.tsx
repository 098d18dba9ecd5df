import { Star } from "lucide-react";
import { formatSalary } from "../lib/format";
import type { JobSummary } from "../lib/types";
import { FitBadge } from "./FitBadge";
import { jobAge, staleDays } from "./jobText";

export function JobRow({ job, selected, onSelect }: { job: JobSummary; selected: boolean; onSelect: () => void }) {
  const salary = formatSalary(job.salary);
  const stale = staleDays(job) !== null;
  const tone = (whenSelected: string, otherwise: string) => (selected ? whenSelected : otherwise);
  return (
    <button
      type="button"
      data-selected={selected}
      onClick={onSelect}
      className={`flex w-full flex-col gap-0.5 rounded-[9px] px-3 py-2.5 text-left transition-colors ${tone("bg-selection text-white", "hover:bg-fill")}`}
    >
      <span className="flex w-full items-center gap-1.5">
        <span className={`min-w-0 flex-1 truncate text-callout ${tone("text-white/85", "text-ink-2")}`}>
          {job.company}
        </span>
        {job.starred && (
          <Star aria-label="Starred" size={12} className={tone("fill-white text-white", "fill-amber text-amber")} />
        )}
        <span
          className={`tabular shrink-0 text-caption ${tone("text-white/75", stale ? "text-amber-ink" : "text-ink-3")}`}
        >
          {jobAge(job)}
        </span>
      </span>
      <span className="flex w-full items-start gap-2">
        {/* A title of one long word, common in German, breaks beside the pill. */}
        <span className="min-w-0 flex-1 text-body font-semibold wrap-break-word">{job.title}</span>
        <FitBadge score={job.score} band={job.band} />
      </span>
      <span className={`flex w-full gap-2 text-caption ${tone("text-white/80", "text-ink-3")}`}>
        <span className="min-w-0 truncate">{job.location || "Location not listed"}</span>
        {salary && <span className="shrink-0">{salary}</span>}
      </span>
    </button>
  );
}
