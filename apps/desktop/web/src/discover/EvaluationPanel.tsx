import { TriangleAlert } from "lucide-react";
import { motion, useTransform } from "motion/react";
import type { Evaluation } from "../lib/types";
import { Chip, SectionTitle } from "../ui/marks";
import {
  DIMENSION_LABELS,
  GATE_LABELS,
  clampPercent,
  riskHeadline,
  scoreText,
  verdictChip,
  warningItems,
  type GateKey,
} from "./fit";
import { ScoreRing } from "./ScoreRing";
import { useSpringFromZero, type Spring } from "./useSpringFromZero";

const FILL_SPRING: Spring = { stiffness: 140, damping: 24 };

const DOT_TONES = { teal: "bg-teal", amber: "bg-amber", coral: "bg-coral" } as const;

export function BulletList({ items, tone }: { items: readonly string[]; tone: keyof typeof DOT_TONES }) {
  if (items.length === 0) return <p className="text-callout text-ink-3">None noted.</p>;
  return (
    <ul className="flex flex-col gap-1.5">
      {items.map((item, index) => (
        <li key={index} className="flex gap-2">
          <span className={`mt-[7px] size-1.5 shrink-0 rounded-full ${DOT_TONES[tone] ?? DOT_TONES.coral}`} />
          <span className="selectable text-callout leading-relaxed text-ink">{item}</span>
        </li>
      ))}
    </ul>
  );
}

export function GateTile({ name, verdict, note }: { name: GateKey; verdict: string; note: string }) {
  const chip = verdictChip(verdict);
  const label = GATE_LABELS.find(([key]) => key === name)?.[1] ?? name;
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-1 rounded-[9px] bg-fill px-3 py-2" title={note || undefined}>
      <div className="flex flex-wrap items-center justify-between gap-x-2 gap-y-1">
        <span className="text-callout font-medium">{label}</span>
        <Chip tone={chip.tone}>{chip.text}</Chip>
      </div>
      {note !== "" && <p className="selectable line-clamp-2 text-caption text-ink-2">{note}</p>}
    </div>
  );
}

export function DimensionBar({ label, score, rationale }: { label: string; score: number; rationale: string }) {
  const filled = useSpringFromZero(clampPercent(score), FILL_SPRING);
  const width = useTransform(filled, (percent) => `${percent}%`);
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-baseline justify-between">
        <span className="text-callout font-medium">{label}</span>
        <span className="tabular text-callout text-ink-2">{scoreText(score)}</span>
      </div>
      <div className="h-1.5 overflow-hidden rounded-full bg-fill-strong">
        <motion.div
          data-testid="dimension-fill"
          className="h-full rounded-full bg-linear-to-r from-indigo to-teal"
          style={{ width }}
        />
      </div>
      <p className="selectable text-caption leading-relaxed text-ink-2">{rationale}</p>
    </div>
  );
}

export function EvaluationPanel({
  evaluation,
  score,
  band,
  model,
}: {
  evaluation: Evaluation;
  score: number | null;
  band: string | null;
  model: string;
}) {
  const warnings = warningItems(evaluation);
  // The texts come from the AI provider and may hold a word longer than a
  // line, such as a model's name: they break anywhere rather than run out.
  return (
    <div className="flex flex-col gap-5 wrap-anywhere">
      <div className="flex items-center gap-6 @max-lg:flex-col @max-lg:items-start @max-lg:gap-4">
        <ScoreRing score={score} band={band} />
        <div className="min-w-0 flex-1">
          <p className="selectable text-body leading-relaxed">{evaluation.summary}</p>
          <p className="mt-2 text-caption text-ink-3">Scored by {model} against your profile</p>
        </div>
      </div>
      <div className="flex gap-2 @max-lg:flex-col">
        {GATE_LABELS.map(([key]) => (
          <GateTile key={key} name={key} verdict={evaluation.gates[key].verdict} note={evaluation.gates[key].note} />
        ))}
      </div>
      <div className="grid grid-cols-2 gap-x-6 gap-y-4 @max-lg:grid-cols-1">
        {DIMENSION_LABELS.map(([key, label]) => (
          <DimensionBar
            key={key}
            label={label}
            score={evaluation.dimensions[key].score}
            rationale={evaluation.dimensions[key].rationale}
          />
        ))}
      </div>
      <div className="grid grid-cols-2 gap-6 @max-lg:grid-cols-1">
        <div>
          <SectionTitle>Why you fit</SectionTitle>
          <BulletList items={evaluation.strengths} tone="teal" />
        </div>
        <div>
          <SectionTitle>Gaps to address</SectionTitle>
          <BulletList items={evaluation.gaps} tone="amber" />
        </div>
      </div>
      {warnings && (
        <div className="rounded-[10px] bg-amber/10 p-3.5">
          <div className="mb-2 flex items-center gap-2 text-amber">
            <TriangleAlert size={16} />
            <span className="text-callout font-semibold">{riskHeadline(evaluation.legitimacy.risk)}</span>
          </div>
          <BulletList items={warnings} tone="amber" />
        </div>
      )}
      {evaluation.keywords.length > 0 && (
        <div>
          <SectionTitle>Keywords this posting screens for</SectionTitle>
          <div className="flex flex-wrap gap-1.5">
            {evaluation.keywords.map((keyword, index) => (
              <Chip key={index} title={keyword}>
                {keyword}
              </Chip>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}
