import { ScanText, ShieldCheck, TriangleAlert } from "lucide-react";
import type { AtsReport } from "../../lib/types";
import { Chip, Panel } from "../../ui/marks";

// How an applicant-tracking system reads the exported PDF.
export function AtsReportCard({ report }: { report: AtsReport }) {
  const percent = Math.round(report.coverage * 100);
  const missing = report.keywords.some((hit) => !hit.found);
  return (
    <Panel className="flex flex-col gap-3 p-4">
      <div className="flex items-center gap-2">
        <ScanText size={15} className="text-ink-2" />
        <h3 className="flex-1 text-callout font-semibold">How a tracking system reads it</h3>
        <span className="tabular text-caption text-ink-3">
          {report.pages === 1 ? "1 page" : `${report.pages} pages`}
        </span>
      </div>
      {report.problems.length === 0 ? (
        <p className="flex items-center gap-1.5 text-callout text-teal">
          <ShieldCheck size={14} />
          Name, sections and roles all read back cleanly.
        </p>
      ) : (
        <ul className="flex flex-col gap-1">
          {report.problems.map((problem, i) => (
            <li key={i} className="flex gap-1.5 text-callout text-amber">
              <TriangleAlert size={14} className="mt-0.5 shrink-0" />
              <span>{problem}</span>
            </li>
          ))}
        </ul>
      )}
      {report.keywords.length > 0 && (
        <div className="flex flex-col gap-2">
          <div className="flex items-center justify-between text-callout">
            <span className="font-medium">Posting keywords found</span>
            <span className="tabular text-ink-2">{percent}%</span>
          </div>
          <div
            role="meter"
            aria-label="Keywords found"
            aria-valuenow={percent}
            className="h-1.5 overflow-hidden rounded-full bg-fill-strong"
          >
            <div className="h-full rounded-full bg-linear-to-r from-indigo to-teal" style={{ width: `${percent}%` }} />
          </div>
          <div className="flex flex-wrap gap-1.5">
            {report.keywords.map((hit, i) => (
              <Chip key={i} tone={hit.found ? "teal" : "neutral"}>
                {hit.keyword}
              </Chip>
            ))}
          </div>
          {missing && (
            <p className="text-caption text-ink-3">
              Add a missing keyword only where your experience genuinely covers it, ideally in your Profile so every
              resume benefits.
            </p>
          )}
        </div>
      )}
    </Panel>
  );
}
