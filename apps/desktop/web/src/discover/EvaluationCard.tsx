import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FileText, Mail, Sparkles } from "lucide-react";
import { useState } from "react";
import { api } from "../lib/api";
import { queryKeys } from "../lib/queryKeys";
import type { DocumentKind, Status } from "../lib/types";
import { Button } from "../ui/Button";
import { Panel } from "../ui/marks";
import { EvaluationPanel } from "./EvaluationPanel";
import { scoreJob } from "./jobActions";
import { ScoreRing } from "./ScoreRing";

// The job's latest evaluation, or the offer to score the job. The scoring's
// busy state belongs to this card only: a card built later for the same job
// starts idle even while an earlier scoring still runs.
export function EvaluationCard({
  jobId,
  status,
  onMove,
  onOpenDocs,
}: {
  jobId: number;
  status: Status;
  onMove: (status: Status) => Promise<boolean>;
  onOpenDocs?: (kind: DocumentKind) => void;
}) {
  const client = useQueryClient();
  const { data } = useQuery({ queryKey: queryKeys.evaluation(jobId), queryFn: () => api.latestEvaluation(jobId) });
  const [scoring, setScoring] = useState(false);

  const score = async () => {
    setScoring(true);
    await scoreJob(client, jobId);
    setScoring(false);
  };

  const openDocs = async (kind: DocumentKind) => {
    if (status === "new" && !(await onMove("saved"))) return;
    onOpenDocs?.(kind);
  };

  const evaluation = data?.evaluation;
  return (
    <Panel className="mt-6 p-5">
      {data && evaluation ? (
        <>
          <EvaluationPanel
            evaluation={evaluation}
            score={data.stored.score}
            band={data.stored.band}
            model={data.stored.model}
          />
          <div className="mt-5 flex flex-wrap justify-end gap-2">
            <Button size="sm" variant="plain" busy={scoring} icon={<Sparkles size={14} />} onClick={() => void score()}>
              Score again
            </Button>
            {onOpenDocs && (
              <>
                <Button size="sm" icon={<Mail size={14} />} onClick={() => void openDocs("letter")}>
                  Cover letter
                </Button>
                <Button
                  size="sm"
                  variant="primary"
                  icon={<FileText size={14} />}
                  onClick={() => void openDocs("resume")}
                >
                  Tailor resume
                </Button>
              </>
            )}
          </div>
        </>
      ) : (
        <div className="flex flex-wrap items-center gap-5">
          <ScoreRing score={null} band={null} size={88} />
          <div className="flex min-w-40 flex-1 flex-col gap-1">
            <p className="text-body font-semibold">How well do you fit?</p>
            <p className="text-callout text-ink-2">
              Marrowin checks eligibility, language and location first, then scores skills, experience, culture and
              career fit using only facts from your profile.
            </p>
          </div>
          <Button
            variant="primary"
            busy={scoring}
            icon={<Sparkles size={14} />}
            onClick={() => void score()}
            className="ml-auto"
          >
            {scoring ? "Scoring…" : "Score this job"}
          </Button>
        </div>
      )}
    </Panel>
  );
}
