import { ShieldCheck, TriangleAlert } from "lucide-react";
import type { GateFinding } from "../lib/types";
import { blocks, factCheckSummary, type BannerTone } from "./findings";

const TONE_CLASSES: Record<BannerTone, string> = {
  coral: "bg-coral/10 text-coral",
  amber: "bg-amber/12 text-amber",
  teal: "bg-teal/10 text-teal",
};

// One line over an editor's fields that sums up the findings of its preview.
export function FactCheckBanner({
  issues,
  clean,
  extra,
}: {
  issues: readonly GateFinding[];
  clean: string;
  extra?: string;
}) {
  const { tone, text } = factCheckSummary(issues, clean);
  const Icon = tone === "coral" ? TriangleAlert : ShieldCheck;
  return (
    <div
      role="status"
      className={`flex items-center gap-2 rounded-[10px] px-3 py-2 text-callout ${TONE_CLASSES[tone]}`}
    >
      <Icon size={15} className="shrink-0" />
      <span className="min-w-0 flex-1">{text}</span>
      {extra !== undefined && <span className="tabular shrink-0 text-caption text-ink-3">{extra}</span>}
    </div>
  );
}

// The findings of one field, shown under it.
export function IssueList({ issues }: { issues: readonly GateFinding[] }) {
  if (issues.length === 0) return null;
  return (
    <ul className="mt-1.5 flex flex-col gap-1">
      {issues.map((issue, i) => (
        <li key={i} className={`flex gap-1.5 text-caption ${blocks(issue) ? "text-coral-ink" : "text-amber-ink"}`}>
          <TriangleAlert size={12} className="mt-px shrink-0" />
          <span className="selectable">{issue.message}</span>
        </li>
      ))}
    </ul>
  );
}
