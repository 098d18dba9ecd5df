import { Sparkles } from "lucide-react";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { toast } from "sonner";
import { api } from "../../lib/api";
import { queryKeys } from "../../lib/queryKeys";
import type { AtsReport, JobSummary, ResumeDoc, TailorResult } from "../../lib/types";
import { Button } from "../../ui/Button";
import { DocumentHeader } from "../DocumentHeader";
import { EditorBody } from "../EditorBody";
import { ExportButton } from "../ExportButton";
import { choosePdfPath, showExported } from "../exportDocument";
import { FactCheckBanner } from "../FactCheckBanner";
import { resumeFileName } from "../fileNames";
import { hasBlock } from "../findings";
import { HeaderButton } from "../HeaderButton";
import { SaveButton } from "../SaveButton";
import { SavedLine } from "../SavedLine";
import { useEditedDocument } from "../useEditedDocument";
import { useEditorOperations } from "../useEditorOperations";
import { usePreview } from "../usePreview";
import { useStoredDocument } from "../useStoredDocument";
import { AtsReportCard } from "./AtsReportCard";
import { ResumeFields } from "./ResumeFields";
import { TailoringReview } from "./TailoringReview";
import { initialChoices, mergeTailoring } from "./tailoring";

const isEmptyResume = (doc: ResumeDoc) => doc.experience.length === 0 && doc.summary === "";

// The resume for one job, or the base resume when `jobId` is null.
export function ResumeEditor({ jobId, job, leading }: { jobId: number | null; job?: JobSummary; leading: ReactNode }) {
  const resume = useEditedDocument<ResumeDoc>();
  const { doc, template } = resume;
  const [proposal, setProposal] = useState<TailorResult | null>(null);
  const [choices, setChoices] = useState(initialChoices);
  const [report, setReport] = useState<AtsReport | null>(null);
  const { busy, run } = useEditorOperations<"tailor" | "save" | "ats" | "export">(jobId);

  // A proposal and a report belong to the job they were made for; the
  // document stays on screen until the next job's arrives.
  useEffect(() => {
    setProposal(null);
    setReport(null);
  }, [jobId]);
  useStoredDocument(queryKeys.storedResume(jobId), () => api.resumeLoad(jobId), resume.take);

  // Every edit of the document drops the readability report; a change of
  // template keeps it.
  const setDoc = (next: ResumeDoc) => {
    resume.edit(next);
    setReport(null);
  };

  // What the preview and the readability check see: the proposal as the
  // user's choices shape it, while one is open.
  const shown = useMemo(() => (proposal ? mergeTailoring(proposal, choices) : doc), [proposal, choices, doc]);
  const render = useMemo(() => (shown ? () => api.resumeRender(shown, template) : null), [shown, template]);
  const preview = usePreview(render);

  const tailor = (id: number) =>
    run("tailor", () => api.resumeTailor(id), {
      apply: (answer) => {
        setProposal(answer);
        setChoices(initialChoices());
      },
    });

  const applyProposal = (open: TailorResult) => {
    setDoc(mergeTailoring(open, choices));
    setProposal(null);
    toast.success("Changes applied. Save or export when you're ready.");
  };

  const save = (current: ResumeDoc) => {
    const done = jobId === null ? "Saved your base resume" : `Saved resume for ${job?.company ?? "this job"}`;
    return run("save", () => api.resumeSave(jobId, current, template), {
      apply: resume.markSaved,
      done: () => toast.success(done),
    });
  };

  const checkReadability = (current: ResumeDoc) =>
    run("ats", () => api.resumeAts(jobId, current, template), { apply: setReport });

  const exportPdf = async (current: ResumeDoc) => {
    const path = await choosePdfPath(resumeFileName(current.name, job?.company));
    if (path === null) return;
    await run("export", () => api.resumeExport(jobId, current, template, path), {
      apply: (answer) => {
        resume.markSaved();
        setReport(answer.ats);
      },
      done: (answer) => showExported("Resume exported", answer.path),
    });
  };

  return (
    <>
      <DocumentHeader
        leading={leading}
        template={template}
        onTemplate={resume.editTemplate}
        paper={doc?.paper}
        onPaper={(paper) => doc && setDoc({ ...doc, paper })}
      >
        {jobId !== null && !proposal && (
          <HeaderButton
            busy={busy === "tailor"}
            icon={<Sparkles size={14} />}
            title="Tailor for this job"
            onClick={() => void tailor(jobId)}
          >
            {busy === "tailor" ? "Tailoring…" : "Tailor for this job"}
          </HeaderButton>
        )}
        <SaveButton
          busy={busy === "save"}
          disabled={!resume.edited || proposal !== null}
          onClick={() => doc && void save(doc)}
        />
        <ExportButton
          busy={busy === "export"}
          disabled={!doc || proposal !== null}
          blocked={hasBlock(preview.issues)}
          onClick={() => doc && void exportPdf(doc)}
        />
      </DocumentHeader>
      <EditorBody pages={preview.pages} error={preview.error}>
        {doc &&
          (isEmptyResume(doc) ? (
            <div className="px-8 py-16 text-center">
              <p className="text-body font-semibold">Your resume starts from your profile</p>
              <p className="mt-1 text-callout text-ink-2">
                Add your experience in Profile, then come back to tailor it for each job.
              </p>
            </div>
          ) : (
            <div className="flex flex-col gap-5 p-5">
              <FactCheckBanner issues={preview.issues} clean="Every fact traces back to your profile." />
              {proposal ? (
                <TailoringReview
                  proposal={proposal}
                  choices={choices}
                  setChoices={setChoices}
                  onApply={() => applyProposal(proposal)}
                  onDiscard={() => setProposal(null)}
                />
              ) : (
                <>
                  <ResumeFields doc={doc} setDoc={setDoc} issues={preview.issues} />
                  <div className="flex flex-col items-start gap-3 border-t-[0.5px] border-hairline pt-5">
                    {report && (
                      <div className="self-stretch">
                        <AtsReportCard report={report} />
                      </div>
                    )}
                    <Button busy={busy === "ats"} onClick={() => shown && void checkReadability(shown)}>
                      {report ? "Check again" : "Check how tracking systems read it"}
                    </Button>
                    <SavedLine savedAt={resume.savedAt} edited={resume.edited} />
                  </div>
                </>
              )}
            </div>
          ))}
      </EditorBody>
    </>
  );
}
