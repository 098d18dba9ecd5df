// What the command contract test talks to, started once before it runs:
// `marrowin serve` on a fresh data folder and a private keyring, beside a
// loopback job board and a loopback AI provider that answer every call the
// page makes. Hands the test the page's address and what it stores.
import {
  EVALUATION,
  letterDraft,
  POSTING,
  PROFILE,
  REVIEW,
  REVISED_OPENING,
  TAILORING,
} from "../e2e/documentFixtures.mjs";
import { openSession } from "../e2e/session.mjs";

const BOARD = [
  {
    id: 101,
    title: "Backend Engineer",
    absolute_url: "https://boards.greenhouse.io/acme/jobs/101",
    location: { name: "Remote - Europe" },
    content: "&lt;p&gt;Build and run APIs.&lt;/p&gt;",
    first_published: "2026-03-01T09:30:00-05:00",
  },
];

export default async function setup({ provide }) {
  const session = await openSession({
    boards: { acme: BOARD },
    ai: {
      job_evaluation: EVALUATION,
      resume_tailoring: TAILORING,
      candidate_profile: PROFILE,
      cover_letter: letterDraft("I build delivery pipelines."),
      cover_letter_review: REVIEW,
      cover_letter_revision: letterDraft(REVISED_OPENING, { changes: ["Warmer opening"], declined: [] }),
    },
    keyring: true,
    browser: false,
  });
  provide("contract", {
    url: session.server.url,
    aiBaseUrl: session.ai.baseUrl,
    scratch: session.scratch,
    profile: PROFILE,
    job: {
      url: "https://jobs.example.org/globex/7",
      company: "Globex",
      title: "Platform Engineer",
      location: "Berlin",
      description: POSTING,
    },
  });
  return () => session.close();
}
