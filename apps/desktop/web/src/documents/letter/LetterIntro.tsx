import { Sparkles } from "lucide-react";
import type { JobSummary } from "../../lib/types";
import { Button } from "../../ui/Button";
import { FitWarning } from "./FitWarning";
import { LetterStages } from "./LetterStages";

// Shown before the letter is started and while it is being written.
export function LetterIntro({
  job,
  writing,
  stage,
  fitWarning,
  onWrite,
  onBlank,
}: {
  job?: JobSummary;
  writing: boolean;
  stage: string | null;
  fitWarning: string | null;
  onWrite: () => void;
  onBlank: () => void;
}) {
  return (
    <div className="flex flex-col gap-5 p-6">
      <div className="flex flex-col gap-1.5">
        <h2 className="text-headline font-semibold">{writing ? "Writing your cover letter" : "Cover letter"}</h2>
        <p className="text-callout text-ink-2">
          {job && `For ${job.title} at ${job.company}. `}
          Written in three passes, using only facts from your profile.
        </p>
      </div>
      {fitWarning !== null && <FitWarning text={fitWarning} />}
      <LetterStages stage={writing ? stage : null} />
      {writing ? (
        <p className="text-callout text-ink-3">This takes a minute or two. You can keep using the app.</p>
      ) : (
        <div className="flex flex-wrap gap-2">
          <Button variant="primary" icon={<Sparkles size={14} />} onClick={onWrite}>
            Write cover letter
          </Button>
          <Button variant="plain" onClick={onBlank}>
            Start from a blank letter
          </Button>
        </div>
      )}
    </div>
  );
}
