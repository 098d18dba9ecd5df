// What the documents' browser tests and the command contract test feed the
// back end: a profile, a posting, and the AI provider's answers for scoring,
// tailoring, reading a resume and the three passes of a cover letter. Posting
// and AI texts carry markup that must stay inert text.
export const MARKUP = '<img src=x onerror="window.__injected=1">';
export const JOB_TITLE = `Platform Engineer ${MARKUP}`;

export const PROFILE = {
  name: "Ada Lovelace",
  email: "ada@example.com",
  headline: "Platform engineer",
  location: "Berlin",
  summary: "Platform engineer who builds reliable delivery pipelines and calm on-call rotations.",
  experience: [
    {
      company: "Acme",
      title: "Senior Engineer",
      location: "Berlin",
      start: "2021",
      end: "2025",
      highlights: [
        "Built the deployment pipeline on Kubernetes used by every team",
        "Led the incident review practice",
        "Mentored new engineers through their first on-call week",
        "Wrote the internal style guide for Go services",
      ],
    },
    {
      company: "Initech",
      title: "Engineer",
      location: "Hamburg",
      start: "2017",
      end: "2021",
      highlights: ["Migrated billing jobs from cron to a queue", "Ran the weekly release train"],
    },
  ],
  education: [{ institution: "University of London", degree: "BSc Mathematics", start: "2013", end: "2017" }],
  skills: ["Go", "Kubernetes", "PostgreSQL", "Terraform"],
  languages: [{ name: "English", level: "C2" }],
};

export const POSTING =
  "Globex runs its delivery platform on Kubernetes and Go. You will own the deployment pipeline, " +
  "lead incident reviews and mentor engineers. <script>window.__injected = 2</script>";

const gate = (note) => ({ verdict: "PASS", note });
const dimension = (score) => ({ score, rationale: "Matches the posting." });
export const EVALUATION = {
  summary: "Strong fit. Your delivery work is what they ask for.",
  gates: { eligibility: gate(""), language: gate(""), location: gate("Berlin") },
  dimensions: { technical: dimension(84), experience: dimension(80), behavioral: dimension(72), career: dimension(76) },
  strengths: ["Kubernetes pipeline"],
  gaps: ["No Rust"],
  red_flags: [],
  legitimacy: { risk: "low", signals: [] },
  keywords: ["Kubernetes", "Go", "Rust"],
};

export const TAILORING = {
  summary: "Platform engineer who builds reliable delivery pipelines <b>and calm on-call rotations</b>.",
  roles: [
    {
      role_index: 0,
      bullets: [
        { source_index: 0, text: "Built the Kubernetes deployment pipeline that every team ships with" },
        { source_index: 1, text: "Led the incident review practice <script>window.__injected = 3</script>" },
        { source_index: 3, text: "Wrote the internal style guide for Go services, cutting review time by 40%" },
      ],
    },
    {
      role_index: 1,
      bullets: [
        { source_index: 1, text: "Ran the weekly release train" },
        { source_index: 0, text: "Migrated billing jobs from cron to a queue" },
      ],
    },
  ],
  skills: ["Go", "Kubernetes", "Terraform"],
  rationale: "Led with delivery work; the posting asks for <i>Kubernetes</i>.",
};

export const letterDraft = (opening, extra = {}) => ({
  language: "en",
  recipient: [],
  subject: "Platform engineering for Globex",
  salutation: "Dear Globex team,",
  opening,
  highlights: ["Built the deployment pipeline on Kubernetes used by every team", "Led the incident review practice"],
  body: ["I would bring the same care for delivery to the Globex platform."],
  closing: "Kind regards,",
  requirements: [
    { requirement: "Kubernetes", status: "matched", evidence: "Acme <b>pipeline</b>" },
    { requirement: "Go", status: "matched", evidence: "Style guide for Go services" },
    { requirement: "Rust", status: "gap", evidence: "" },
  ],
  ...extra,
});
export const REVISED_OPENING = `I build delivery pipelines that teams trust ${MARKUP}`;
export const REVIEW = {
  verdict: "minor_fixes",
  overall: "Solid, but <b>warm up</b> the opening.",
  findings: [
    {
      area: "tone",
      quote: "I build delivery pipelines",
      problem: "The opening is flat.",
      suggestion: "Name the team.",
    },
    { area: "grounding", quote: "", problem: "<i>Check</i> every claim.", suggestion: "" },
    { area: "structure", quote: "", problem: "Two highlights say the same.", suggestion: "Merge them." },
  ],
};
