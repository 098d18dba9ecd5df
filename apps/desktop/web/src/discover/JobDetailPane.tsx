import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Bookmark, Check, ExternalLink, Star, TriangleAlert, X } from "lucide-react";
import { useEffect, useState } from "react";
import { api } from "../lib/api";
import { humanizeLabel, formatSalary } from "../lib/format";
import { toastFailure } from "../lib/attempt";
import { useStarChange, useStatusMove } from "../lib/jobChanges";
import { queryKeys, refreshAllKeys } from "../lib/queryKeys";
import { openUrl } from "../lib/shell";
import type { DocumentKind, Status } from "../lib/types";
import { Button, IconButton } from "../ui/Button";
import { TextArea } from "../ui/inputs";
import { Chip, SectionTitle } from "../ui/marks";
import { EvaluationCard } from "./EvaluationCard";
import { saveNotes } from "./jobActions";
import { hasPostingLink, postedCaption, staleDays, staleWarning } from "./jobText";
import { StatusStepper } from "./StatusStepper";

// One job in full. The pane belongs to one job: the Discover view builds a
// new one for each selection, so edited notes never leak to another job.
// The article is a size container: in a narrow pane its parts wrap or stack
// instead of running out of view, and a word longer than a line, such as a
// link in a posting, breaks.
export function JobDetailPane({
  jobId,
  onTriage,
  onOpenDocs,
}: {
  jobId: number;
  onTriage?: (status: Status) => void;
  onOpenDocs?: (kind: DocumentKind) => void;
}) {
  const client = useQueryClient();
  const { data: job } = useQuery({ queryKey: queryKeys.job(jobId), queryFn: () => api.getJob(jobId) });
  const stored = job?.notes ?? "";
  const [notes, setNotes] = useState(stored);

  // Edited notes follow the stored ones only when those change, so refreshes
  // after a star or a status move leave text being typed alone.
  useEffect(() => setNotes(stored), [stored]);

  // A move goes on only once the refreshed data is on screen; a star does
  // not wait for its refresh.
  const moveStatus = useStatusMove({ onSuccess: () => refreshAllKeys(client), onError: toastFailure });
  const star = useStarChange({ onSuccess: () => void refreshAllKeys(client), onError: toastFailure });

  if (!job) return <div className="h-full" />;

  const move = (status: Status) => moveStatus({ id: jobId, status });
  const salary = formatSalary(job.salary);
  const stale = staleDays(job);
  const notesSaved = notes === stored;

  return (
    <div className="scroll h-full">
      <article className="@container mx-auto max-w-[760px] px-8 pt-7 pb-16 wrap-break-word" data-job-id={jobId}>
        <div className="flex items-start gap-4">
          <div className="min-w-0 flex-1">
            <p className="text-body font-medium text-ink-2">{job.company}</p>
            <h2 className="selectable text-title font-semibold text-balance">{job.title}</h2>
            <div className="mt-2 flex flex-wrap items-center gap-1.5">
              {job.location !== "" && <Chip title={job.location}>{job.location}</Chip>}
              {job.remote && <Chip tone="teal">Remote</Chip>}
              {job.employment_type && <Chip>{humanizeLabel(job.employment_type)}</Chip>}
              {salary && <Chip tone="indigo">{salary}</Chip>}
              <span className="text-caption text-ink-3">{postedCaption(job)}</span>
            </div>
          </div>
          <div className="flex shrink-0 gap-1">
            <IconButton
              label={job.starred ? "Remove star" : "Star"}
              aria-pressed={job.starred}
              onClick={() => void star({ id: jobId, starred: !job.starred })}
            >
              <Star size={16} className={job.starred ? "fill-amber text-amber" : ""} />
            </IconButton>
            {hasPostingLink(job.url) && (
              <IconButton label="Open posting" onClick={() => void openUrl(job.url).catch(toastFailure)}>
                <ExternalLink size={16} />
              </IconButton>
            )}
          </div>
        </div>

        <div className="mt-5">
          <StatusStepper status={job.status} onMove={(status) => void move(status)}>
            {onTriage && job.status === "new" && (
              <>
                <Button size="sm" variant="plain" icon={<X size={14} />} onClick={() => onTriage("skip")}>
                  Skip
                </Button>
                <Button size="sm" icon={<Bookmark size={14} />} onClick={() => onTriage("saved")}>
                  Save
                </Button>
              </>
            )}
          </StatusStepper>
        </div>

        {stale !== null && (
          <div className="mt-5 flex items-start gap-2 rounded-[10px] bg-amber/10 px-3.5 py-2.5 text-callout text-amber">
            <TriangleAlert size={16} className="mt-px shrink-0" />
            <span>{staleWarning(stale)}</span>
          </div>
        )}

        <EvaluationCard jobId={jobId} status={job.status} onMove={move} onOpenDocs={onOpenDocs} />

        <section className="mt-8">
          <SectionTitle
            action={
              notesSaved ? (
                notes !== "" && <Check aria-label="Notes saved" size={14} className="text-teal" />
              ) : (
                <span className="text-caption text-ink-3">Saves when you click away</span>
              )
            }
          >
            Notes
          </SectionTitle>
          <TextArea
            aria-label="Notes"
            className="min-h-20 text-callout"
            placeholder="Contacts, referral, what you liked, questions to ask"
            value={notes}
            onChange={(event) => setNotes(event.target.value)}
            onBlur={() => {
              if (notes !== stored) void saveNotes(client, jobId, notes);
            }}
          />
        </section>

        <section className="mt-8">
          <SectionTitle>Job description</SectionTitle>
          {job.description === "" ? (
            <p className="text-body text-ink-3">
              This source didn't include a description. Open the posting to read it.
            </p>
          ) : (
            <p
              className="selectable max-w-[68ch] text-body leading-[1.65] whitespace-pre-wrap"
              data-testid="job-description"
            >
              {job.description}
            </p>
          )}
        </section>
      </article>
    </div>
  );
}
