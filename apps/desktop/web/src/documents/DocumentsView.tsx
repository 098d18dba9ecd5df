import { useQuery } from "@tanstack/react-query";
import { useEffect, useState } from "react";
import { api } from "../lib/api";
import { queryKeys } from "../lib/queryKeys";
import type { DocumentKind } from "../lib/types";
import { Segmented } from "../ui/controls";
import { JobPicker } from "./JobPicker";
import { LetterEditor } from "./letter/LetterEditor";
import { PICKER_LIMIT, PICKER_STATUSES } from "./pickerEntries";
import { ResumeEditor } from "./resume/ResumeEditor";

export interface DocumentTarget {
  jobId: number | null;
  kind: DocumentKind;
}

const KINDS = [
  { value: "resume", label: "Resume" },
  { value: "letter", label: "Cover letter" },
] as const;

const PICKER_FILTER = { statuses: [...PICKER_STATUSES], limit: PICKER_LIMIT };

// The resume and cover letters of one job, or the base resume. The view
// starts from the shell's target and takes it again whenever a new one
// arrives; what the user picks here is not written back.
export function DocumentsView({ target }: { target: DocumentTarget }) {
  const [jobId, setJobId] = useState(target.jobId);
  const [kind, setKind] = useState(target.kind);

  useEffect(() => {
    setJobId(target.jobId);
    setKind(target.kind);
  }, [target]);

  const { data: jobs = [] } = useQuery({
    queryKey: queryKeys.documentPickerJobs,
    queryFn: () => api.listJobs(PICKER_FILTER),
  });
  const job = jobs.find((entry) => entry.id === jobId);

  const leading = (
    <>
      <Segmented value={kind} options={KINDS} onChange={setKind} />
      <JobPicker
        jobs={jobs}
        jobId={jobId}
        onChange={setJobId}
        baseLabel={kind === "resume" ? "Base resume" : undefined}
      />
    </>
  );

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      {kind === "resume" ? (
        <ResumeEditor jobId={jobId} job={job} leading={leading} />
      ) : (
        <LetterEditor jobId={jobId} job={job} leading={leading} />
      )}
    </div>
  );
}
