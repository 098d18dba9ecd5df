// The records that cross the command bridge, with the back end's snake_case
// keys. Every field of every answer is declared, also those the page does
// not read: the command contract test (contract/) compiles real answers
// against these types, so that a field added, renamed or dropped on either
// side fails it.

export type Status =
  | "new"
  | "saved"
  | "evaluated"
  | "applied"
  | "responded"
  | "assessment"
  | "interview"
  | "offer"
  | "hired"
  | "rejected"
  | "discarded"
  | "skip";

export type Provider = "anthropic" | "openai" | "openrouter" | "ollama";
export type Template = "clean" | "modern";
export type DocumentKind = "resume" | "letter";

export interface Salary {
  min: number | null;
  max: number | null;
  currency: string | null;
  period: string | null;
}

export interface JobFilter {
  statuses?: Status[] | null;
  query?: string | null;
  remote_only?: boolean;
  limit?: number | null;
}

export interface JobSummary {
  id: number;
  company: string;
  title: string;
  location: string;
  remote: boolean;
  source: string;
  url: string;
  salary: Salary | null;
  posted_at: string | null;
  first_seen_at: string;
  status: Status;
  starred: boolean;
  score: number | null;
  band: string | null;
}

export interface JobRecord extends JobSummary {
  dedup_key: string;
  board: string | null;
  employment_type: string | null;
  department: string | null;
  description: string;
  last_seen_at: string;
  liveness: string;
  status_at: string;
  notes: string;
}

export interface ManualJob {
  url: string;
  company: string;
  title: string;
  location?: string;
  description?: string;
}

export interface StatusCount {
  status: Status;
  count: number;
}

export interface GateResult {
  verdict: "PASS" | "FLAG" | "FAIL";
  note: string;
}

export interface DimResult {
  score: number;
  rationale: string;
}

export interface Evaluation {
  summary: string;
  gates: { eligibility: GateResult; language: GateResult; location: GateResult };
  dimensions: {
    technical: DimResult;
    experience: DimResult;
    behavioral: DimResult;
    career: DimResult;
  };
  strengths: string[];
  gaps: string[];
  red_flags: string[];
  legitimacy: { risk: "low" | "medium" | "high"; signals: string[] };
  keywords: string[];
}

export interface StoredEvaluation {
  stored: {
    id: number;
    job_id: number;
    score: number | null;
    band: string;
    // The evaluation as it was stored, whatever its shape: the page reads
    // `evaluation`, which is null when the payload does not read as one.
    payload: unknown;
    model: string;
    input_tokens: number;
    output_tokens: number;
    created_at: string;
  };
  evaluation: Evaluation | null;
}

export interface ScanSummary {
  boards: number;
  fetched: number;
  new_jobs: number;
  errors: number;
}

export interface ScanProgress {
  done: number;
  total: number;
  company: string;
  found: number;
  error: string | null;
}

export interface StageEvent {
  job_id: number;
  stage: "drafting" | "reviewing" | "revising";
}

export interface BoardRow {
  id: number;
  provider: string;
  slug: string;
  company: string;
  enabled: boolean;
  last_run_at: string | null;
  last_error: string | null;
  last_count: number | null;
}

export interface BoardRef {
  provider: string;
  slug: string;
}

export interface SeedBoard {
  provider: string;
  slug: string;
  company: string;
}

export interface ProviderInfo {
  id: string;
  name: string;
  kind: "board" | "search";
  example: string;
  coverage: string;
  place: boolean;
  needs_key: string | null;
}

export interface SourceKeyStatus {
  adzuna: boolean;
}

// A profile is written by the back end with every key present, in this
// order; entries the page creates keep the same order.
export interface Experience {
  company: string;
  title: string;
  location: string;
  start: string;
  end: string;
  highlights: string[];
}

export interface Education {
  institution: string;
  degree: string;
  start: string;
  end: string;
}

export interface Language {
  name: string;
  level: string;
}

export interface Preferences {
  target_roles: string[];
  locations: string[];
  remote_ok: boolean;
  relocation_ok: boolean;
  salary_floor: number | null;
  salary_currency: string;
  work_authorization: string;
  needs_sponsorship: boolean;
  career_goals: string[];
  energizing: string[];
  draining: string[];
  deal_breakers: string[];
}

export interface Profile {
  name: string;
  email: string;
  headline: string;
  location: string;
  summary: string;
  links: string[];
  experience: Experience[];
  education: Education[];
  skills: string[];
  languages: Language[];
  preferences: Preferences;
}

// The back end always writes every key; the page's settings form holds no
// address until a provider is chosen, and an absent one reads as null.
export interface LlmConfig {
  provider: Provider;
  model: string;
  base_url?: string | null;
  effort: string | null;
}

export interface AiSettings {
  config: LlmConfig | null;
  keys: Array<[Provider, boolean]>;
}

export interface TokenUsage {
  model: string;
  calls: number;
  input_tokens: number;
  output_tokens: number;
}

export interface GateFinding {
  severity: "block" | "warn";
  path: string;
  message: string;
}

export interface ResumeRole {
  company: string;
  title: string;
  location: string;
  start: string;
  end: string;
  bullets: string[];
}

export interface ResumeEducation {
  institution: string;
  degree: string;
  start: string;
  end: string;
}

// "us-letter" prints on US Letter paper, any other value on A4.
export interface ResumeDoc {
  name: string;
  headline: string;
  contact: string[];
  summary: string;
  experience: ResumeRole[];
  education: ResumeEducation[];
  skills: string[];
  languages: string[];
  paper: string;
}

export interface LetterDoc {
  name: string;
  contact: string[];
  date: string;
  recipient: string[];
  subject: string;
  salutation: string;
  opening: string;
  highlights: string[];
  body: string[];
  closing: string;
  signature: string;
  paper: string;
  lang: string;
}

export interface Requirement {
  requirement: string;
  status: string;
  evidence: string;
}

export interface ReviewFinding {
  area: string;
  quote: string;
  problem: string;
  suggestion: string;
}

export interface LetterNotes {
  requirements: Requirement[];
  review: { verdict: string; overall: string; findings: ReviewFinding[] };
  changes: string[];
  declined: string[];
  written_at: string;
  model: string;
}

export interface SavedResume {
  doc: ResumeDoc;
  template: Template;
  saved_at: string | null;
  exported_to: string | null;
}

export interface SavedLetter {
  doc: LetterDoc;
  template: Template;
  notes: LetterNotes | null;
  saved_at: string | null;
  exported_to: string | null;
  fit_warning: string | null;
}

export interface ResumePreview {
  pages: string[];
  issues: GateFinding[];
}

export interface LetterPreview extends ResumePreview {
  words: number;
}

export interface AtsReport {
  pages: number;
  extracted_chars: number;
  name_found: boolean;
  missing_sections: string[];
  companies_in_order: boolean;
  keywords: Array<{ keyword: string; found: boolean }>;
  coverage: number;
  problems: string[];
}

export interface ExportResult {
  path: string;
  ats: AtsReport;
}

export interface TailoredBullet {
  source_index: number;
  original: string;
  proposed: string;
  issues: GateFinding[];
}

export interface TailoredRole {
  role_index: number;
  company: string;
  title: string;
  bullets: TailoredBullet[];
  // The role's source bullets that the proposal leaves out: [position, text].
  omitted: Array<[number, string]>;
}

export interface TailorResult {
  summary_original: string;
  summary_proposed: string;
  summary_issues: GateFinding[];
  roles: TailoredRole[];
  skills_proposed: string[];
  skill_issues: GateFinding[];
  rationale: string;
  doc: ResumeDoc;
}

export type ResumeSource = { path: string } | { text: string };
