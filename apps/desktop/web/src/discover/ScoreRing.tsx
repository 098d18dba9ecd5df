import { useId } from "react";
import { bandKey } from "../lib/vocabulary";
import { RING_STROKE, ringGeometry, scoreText } from "./fit";
import { useGrowFromZero } from "./useGrowFromZero";

// The score on a 270° arc open at the bottom, with the number and band in
// its centre.
export function ScoreRing({ score, band, size = 104 }: { score: number | null; band: string | null; size?: number }) {
  const key = bandKey(band);
  // React's ids hold characters that a CSS url() reference would need escaped.
  const gradientId = `ring-gradient-${useId().replace(/[^\w-]/g, "")}`;
  const { radius, circumference, arc, filled } = ringGeometry(size, score);
  const ineligible = key === "ineligible";
  const grown = useGrowFromZero(ineligible ? arc : filled);
  const centre = size / 2;
  const stroke = ineligible ? "var(--color-coral)" : key === "weak" ? "var(--color-slate)" : `url(#${gradientId})`;

  return (
    <div className="relative shrink-0" style={{ width: size, height: size }} data-band={key}>
      <svg aria-hidden width={size} height={size} style={{ transform: "rotate(135deg)" }}>
        <defs>
          <linearGradient id={gradientId} x1="0" y1="0" x2="1" y2="1">
            <stop offset="0%" stopColor="var(--color-indigo)" />
            <stop offset="100%" stopColor="var(--color-teal)" />
          </linearGradient>
        </defs>
        <circle
          cx={centre}
          cy={centre}
          r={radius}
          fill="none"
          stroke="var(--color-fill-strong)"
          strokeWidth={RING_STROKE}
          strokeLinecap="round"
          strokeDasharray={`${arc} ${circumference}`}
        />
        <circle
          cx={centre}
          cy={centre}
          r={radius}
          fill="none"
          stroke={stroke}
          strokeWidth={RING_STROKE}
          strokeLinecap="round"
          strokeDasharray={`${ineligible ? arc : grown} ${circumference}`}
          // A round cap would draw a dot for an empty arc.
          strokeOpacity={ineligible || grown > 0 ? 1 : 0}
          className={ineligible ? undefined : "transition-[stroke-dasharray] duration-700 ease-spring"}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        {ineligible ? (
          <span className="text-callout font-semibold text-coral">Ineligible</span>
        ) : (
          <>
            <span className="tabular text-[1.75rem] leading-none font-semibold tracking-tight text-ink">
              {scoreText(score)}
            </span>
            <span
              className={`mt-1 text-caption font-medium ${band == null || key === "none" ? "text-ink-3" : "text-ink-2"}`}
            >
              {band ?? "Not scored"}
            </span>
          </>
        )}
      </div>
    </div>
  );
}
