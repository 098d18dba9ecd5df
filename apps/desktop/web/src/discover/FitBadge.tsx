import { bandKey } from "../lib/vocabulary";
import { BAND_COLORS, scoreText } from "./fit";

// The small score pill beside a job; a job never scored has none.
export function FitBadge({ score, band }: { score: number | null; band: string | null }) {
  const key = bandKey(band);
  if (key === "none") return null;
  return (
    <span
      title={band ?? undefined}
      data-band={key}
      className="tabular inline-flex h-5 min-w-8 shrink-0 items-center justify-center rounded-full px-1.5 text-caption font-semibold text-white"
      style={{ background: BAND_COLORS[key] }}
    >
      {scoreText(score)}
    </span>
  );
}
