import { motion, useTransform } from "motion/react";
import { useId } from "react";
import { bandKey } from "../lib/vocabulary";
import { RING_STROKE, ringGeometry, scoreText } from "./fit";
import { useSpringFromZero, type Spring } from "./useSpringFromZero";

const ARC_SPRING: Spring = { stiffness: 120, damping: 22 };

// The score on a 270° arc open at the bottom, with the number and band in
// its centre.
export function ScoreRing({ score, band, size = 104 }: { score: number | null; band: string | null; size?: number }) {
  const key = bandKey(band);
  // React's ids hold characters that a CSS url() reference would need escaped.
  const gradientId = `ring-gradient-${useId().replace(/[^\w-]/g, "")}`;
  const { radius, circumference, arc, filled } = ringGeometry(size, score);
  const ineligible = key === "ineligible";
  // The ineligible arc stands whole at once; a later score moves on from it.
  const drawn = useSpringFromZero(ineligible ? arc : filled, ARC_SPRING, ineligible ? "at once" : "spring");
  const dashes = useTransform(drawn, (length) => `${length} ${circumference}`);
  // A round cap would draw a dot for an empty arc.
  const opacity = useTransform(drawn, (length) => (length > 0 ? 1 : 0));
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
        <motion.circle
          cx={centre}
          cy={centre}
          r={radius}
          fill="none"
          stroke={stroke}
          strokeWidth={RING_STROKE}
          strokeLinecap="round"
          strokeDasharray={dashes}
          strokeOpacity={opacity}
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
