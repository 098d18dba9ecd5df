// The page's one command client: one operation per back-end command the page
// uses. Each builds the argument object with the keys the command reads and
// returns the pending answer unchanged. Nothing else in the page names a
// command.
import { invoke } from "./bridge";
import type {
  AiSettings,
  AtsReport,
  BoardRef,
  BoardRow,
  ExportResult,
  JobFilter,
  JobRecord,
  JobSummary,
  LetterDoc,
  LetterPreview,
  LlmConfig,
  ManualJob,
  Profile,
  Provider,
  ProviderInfo,
  ResumeDoc,
  ResumePreview,
  ResumeSource,
  SavedLetter,
  SavedResume,
  ScanSummary,
  SeedBoard,
  SourceKeyStatus,
  Status,
  StatusCount,
  StoredEvaluation,
  TailorResult,
  Template,
  TokenUsage,
} from "./types";

// Leaves out the keys whose value is undefined: an unset parameter is absent
// from the argument object, while null is sent as null.
export function argumentObject(entries: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(entries).filter(([, value]) => value !== undefined));
}

const call = <T>(command: string, entries: Record<string, unknown> = {}) => invoke<T>(command, argumentObject(entries));

export const api = {
  listJobs: (filter: JobFilter) => call<JobSummary[]>("list_jobs", { filter }),
  getJob: (id: number) => call<JobRecord>("get_job", { id }),
  setStatus: (id: number, status: Status, note?: string) => call<null>("set_status", { id, status, note }),
  setStarred: (id: number, starred: boolean) => call<null>("set_starred", { id, starred }),
  setNotes: (id: number, notes: string) => call<null>("set_notes", { id, notes }),
  pipelineCounts: () => call<StatusCount[]>("pipeline_counts"),
  addJobManual: (job: ManualJob) => call<number>("add_job_manual", { job }),
  providers: () => call<ProviderInfo[]>("providers"),
  seedBoards: () => call<SeedBoard[]>("seed_boards"),
  listBoards: () => call<BoardRow[]>("list_boards"),
  detectBoard: (url: string) => call<BoardRef | null>("detect_board", { url }),
  addBoard: (provider: string, slug: string, company: string) => call<number>("add_board", { provider, slug, company }),
  removeBoard: (id: number) => call<null>("remove_board", { id }),
  setBoardEnabled: (id: number, enabled: boolean) => call<null>("set_board_enabled", { id, enabled }),
  scanAll: () => call<ScanSummary>("scan_all"),
  sourceKeyStatus: () => call<SourceKeyStatus>("source_key_status"),
  saveAdzunaKey: (appId: string, appKey: string) => call<null>("save_adzuna_key", { appId, appKey }),
  deleteAdzunaKey: () => call<null>("delete_adzuna_key"),
  getProfile: () => call<Profile>("get_profile"),
  saveProfile: (profile: Profile) => call<number>("save_profile", { profile }),
  importResume: (source: ResumeSource) => call<Profile>("import_resume", { ...source }),
  getAiSettings: () => call<AiSettings>("get_ai_settings"),
  saveAiSettings: (config: LlmConfig, apiKey?: string) => call<null>("save_ai_settings", { config, apiKey }),
  deleteApiKey: (provider: Provider) => call<null>("delete_api_key", { provider }),
  latestEvaluation: (jobId: number) => call<StoredEvaluation | null>("latest_evaluation", { jobId }),
  evaluateJob: (jobId: number) => call<StoredEvaluation>("evaluate_job", { jobId }),
  tokenUsage: () => call<TokenUsage[]>("token_usage"),
  resumeLoad: (jobId: number | null) => call<SavedResume>("resume_load", { jobId }),
  resumeRender: (doc: ResumeDoc, template: Template) => call<ResumePreview>("resume_render", { doc, template }),
  resumeTailor: (jobId: number) => call<TailorResult>("resume_tailor", { jobId }),
  resumeSave: (jobId: number | null, doc: ResumeDoc, template: Template) =>
    call<number>("resume_save", { jobId, doc, template }),
  resumeExport: (jobId: number | null, doc: ResumeDoc, template: Template, path: string) =>
    call<ExportResult>("resume_export", { req: { job_id: jobId, doc, template, path } }),
  resumeAts: (jobId: number | null, doc: ResumeDoc, template: Template) =>
    call<AtsReport>("resume_ats", { jobId, doc, template }),
  letterLoad: (jobId: number) => call<SavedLetter>("letter_load", { jobId }),
  letterWrite: (jobId: number) => call<SavedLetter>("letter_write", { jobId }),
  letterRender: (jobId: number, doc: LetterDoc, template: Template) =>
    call<LetterPreview>("letter_render", { jobId, doc, template }),
  letterSave: (jobId: number, doc: LetterDoc, template: Template) =>
    call<number>("letter_save", { jobId, doc, template }),
  letterExport: (jobId: number, doc: LetterDoc, template: Template, path: string) =>
    call<string>("letter_export", { req: { job_id: jobId, doc, template, path } }),
};

// The text shown for a failed call: the back end's sentence as it is, an
// error object's message, and a fixed sentence for anything else.
export function errorText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return "Something went wrong.";
}
