import { skipToken } from "@tanstack/react-query";
import { Sparkles } from "lucide-react";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { toast } from "sonner";
import { api } from "../../lib/api";
import { queryKeys } from "../../lib/queryKeys";
import type { JobSummary, LetterDoc, LetterNotes, SavedLetter, StageEvent } from "../../lib/types";
import { useBackendEvent } from "../../lib/useBackendEvent";
import { DocumentHeader } from "../DocumentHeader";
import { EditorBody } from "../EditorBody";
import { ExportButton } from "../ExportButton";
import { choosePdfPath, showExported } from "../exportDocument";
import { FactCheckBanner, IssueList } from "../FactCheckBanner";
import { letterFileName } from "../fileNames";
import { findingsAt, hasBlock } from "../findings";
import { HeaderButton } from "../HeaderButton";
import { SaveButton } from "../SaveButton";
import { SavedLine } from "../SavedLine";
import { useEditedDocument } from "../useEditedDocument";
import { useEditorOperations } from "../useEditorOperations";
import { usePreview } from "../usePreview";
import { useStoredDocument } from "../useStoredDocument";
import { FitWarning } from "./FitWarning";
import { LetterFields } from "./LetterFields";
import { LetterIntro } from "./LetterIntro";
import { stageAfterEvent } from "./letterTables";
import { RequirementsCard } from "./RequirementsCard";
import { ReviewerCard } from "./ReviewerCard";

// The cover letter of one job: written by the AI in three passes, or
// started blank, then edited beside its live preview.
export function LetterEditor({ jobId, job, leading }: { jobId: number | null; job?: JobSummary; leading: ReactNode }) {
  const letter = useEditedDocument<LetterDoc>();
  const { doc, template } = letter;
  const [notes, setNotes] = useState<LetterNotes | null>(null);
  const [fitWarning, setFitWarning] = useState<string | null>(null);
  // Whether the letter shows as a letter: once one is stored, written, or
  // started blank.
  const [started, setStarted] = useState(false);
  const [stage, setStage] = useState<string | null>(null);
  // The job whose letter is being written: the writing screen names it and
  // follows its passes, also once another job is picked meanwhile.
  const [writingFor, setWritingFor] = useState<{ id: number; job?: JobSummary } | null>(null);
  const { busy, run } = useEditorOperations<"write" | "save" | "export">(jobId);
  const writing = busy === "write";

  const render = useMemo(
    () => (doc && jobId !== null ? () => api.letterRender(jobId, doc, template) : null),
    [doc, template, jobId],
  );
  const preview = usePreview(render);

  const takeStored = (saved: SavedLetter) => {
    letter.take(saved);
    setNotes(saved.notes);
  };

  // The previous job's letter goes at once, before the next one is read.
  const { clear } = letter;
  const { clearPages } = preview;
  useEffect(() => {
    clear();
    clearPages();
  }, [jobId, clear, clearPages]);
  useStoredDocument(
    queryKeys.storedLetter(jobId),
    jobId === null ? skipToken : () => api.letterLoad(jobId),
    (saved) => {
      takeStored(saved);
      setFitWarning(saved.fit_warning);
      setStarted(saved.saved_at !== null);
    },
  );

  useBackendEvent<StageEvent>("letter://progress", (event) =>
    setStage((current) => stageAfterEvent(current, event, writingFor?.id ?? jobId)),
  );

  const write = async (id: number) => {
    setWritingFor({ id, job });
    setStage("drafting");
    await run(
      "write",
      async () => {
        if (letter.edited && doc) {
          await api.letterSave(id, doc, template);
          toast("Your edits were saved as a version first.");
        }
        return api.letterWrite(id);
      },
      {
        apply: (written) => {
          takeStored(written);
          setStarted(true);
        },
        done: () => toast.success("Cover letter written and saved"),
      },
    );
    setStage(null);
    setWritingFor(null);
  };

  const save = (id: number, current: LetterDoc) => {
    const done = `Saved cover letter for ${job?.company ?? "this job"}`;
    return run("save", () => api.letterSave(id, current, template), {
      apply: letter.markSaved,
      done: () => toast.success(done),
    });
  };

  const exportPdf = async (id: number, current: LetterDoc) => {
    const path = await choosePdfPath(letterFileName(current.name, job?.company));
    if (path === null) return;
    await run("export", () => api.letterExport(id, current, template, path), {
      apply: letter.markSaved,
      done: (written) => showExported("Cover letter exported", written),
    });
  };

  if (jobId === null) {
    return (
      <>
        <DocumentHeader leading={leading} />
        <div className="flex flex-1 flex-col items-center justify-center gap-1 px-8 text-center">
          <p className="text-body font-semibold">Cover letters are written for one job</p>
          <p className="text-callout text-ink-2">Choose a job above, or open one in Discover and pick Cover letter.</p>
        </div>
      </>
    );
  }

  return (
    <>
      <DocumentHeader
        leading={leading}
        template={template}
        onTemplate={letter.editTemplate}
        paper={doc?.paper}
        onPaper={(paper) => doc && letter.edit({ ...doc, paper })}
      >
        {started && (
          <HeaderButton
            busy={writing}
            icon={<Sparkles size={14} />}
            title="Write again"
            onClick={() => void write(jobId)}
          >
            {writing ? "Writing…" : "Write again"}
          </HeaderButton>
        )}
        <SaveButton
          busy={busy === "save"}
          disabled={!letter.edited || !started}
          onClick={() => doc && void save(jobId, doc)}
        />
        <ExportButton
          busy={busy === "export"}
          disabled={!doc || !started || writing}
          blocked={hasBlock(preview.issues)}
          onClick={() => doc && void exportPdf(jobId, doc)}
        />
      </DocumentHeader>
      <EditorBody pages={preview.pages} error={preview.error}>
        {doc &&
          (!started || writing ? (
            <LetterIntro
              job={writing ? writingFor?.job : job}
              writing={writing}
              stage={stage}
              fitWarning={fitWarning}
              onWrite={() => void write(jobId)}
              onBlank={() => setStarted(true)}
            />
          ) : (
            <div className="flex flex-col gap-5 p-5">
              <FactCheckBanner
                issues={preview.issues}
                clean="Every claim traces back to your profile or the posting."
                extra={`${preview.words} words`}
              />
              {fitWarning !== null && notes === null && <FitWarning text={fitWarning} />}
              {notes && (
                <>
                  <ReviewerCard notes={notes} />
                  <RequirementsCard notes={notes} />
                </>
              )}
              <IssueList issues={findingsAt(preview.issues, "length")} />
              <LetterFields doc={doc} setDoc={letter.edit} issues={preview.issues} />
              <SavedLine savedAt={letter.savedAt} edited={letter.edited} />
            </div>
          ))}
      </EditorBody>
    </>
  );
}
