// The texts of the schema's migrations, frozen once released: every database
// stores their SHA-384 checksums and refuses to open when a text changes in
// any byte. Each line ends in CRLF, written out so that no editor or checkout
// setting can alter it.
#include "core/db/migrations.h"

namespace marrowin {
namespace {

// clang-format off
constexpr std::string_view kInit =
    "-- Marrowin schema v1. SQLite is the single source of truth; files are import/export only.\r\n"
    "-- Adds jobs with their status history and evaluations, followed boards, scan runs, the profile and settings.\r\n"
    "\r\n"
    "CREATE TABLE job (\r\n"
    "    id                INTEGER PRIMARY KEY,\r\n"
    "    dedup_key         TEXT NOT NULL UNIQUE,\r\n"
    "    url               TEXT NOT NULL,\r\n"
    "    canonical_url     TEXT NOT NULL,\r\n"
    "    source            TEXT NOT NULL,            -- provider id: greenhouse, lever, ashby, remotive, manual\r\n"
    "    board             TEXT,                     -- provider-specific board slug\r\n"
    "    external_id       TEXT,\r\n"
    "    company           TEXT NOT NULL,\r\n"
    "    title             TEXT NOT NULL,\r\n"
    "    location          TEXT NOT NULL DEFAULT '',\r\n"
    "    remote            INTEGER NOT NULL DEFAULT 0,\r\n"
    "    employment_type   TEXT,\r\n"
    "    department        TEXT,\r\n"
    "    description       TEXT NOT NULL DEFAULT '',\r\n"
    "    salary_min        REAL,\r\n"
    "    salary_max        REAL,\r\n"
    "    salary_currency   TEXT,\r\n"
    "    salary_period     TEXT,\r\n"
    "    posted_at         TEXT,                     -- RFC 3339\r\n"
    "    first_seen_at     TEXT NOT NULL,\r\n"
    "    last_seen_at      TEXT NOT NULL,\r\n"
    "    liveness          TEXT NOT NULL DEFAULT 'active', -- active | expired | unknown\r\n"
    "    status            TEXT NOT NULL DEFAULT 'new',\r\n"
    "    status_at         TEXT NOT NULL,\r\n"
    "    starred           INTEGER NOT NULL DEFAULT 0,\r\n"
    "    notes             TEXT NOT NULL DEFAULT ''\r\n"
    ");\r\n"
    "CREATE INDEX job_status_idx ON job (status);\r\n"
    "CREATE INDEX job_canonical_url_idx ON job (canonical_url);\r\n"
    "CREATE INDEX job_company_idx ON job (company);\r\n"
    "\r\n"
    "CREATE TABLE status_event (\r\n"
    "    id          INTEGER PRIMARY KEY,\r\n"
    "    job_id      INTEGER NOT NULL REFERENCES job (id) ON DELETE CASCADE,\r\n"
    "    from_status TEXT,\r\n"
    "    to_status   TEXT NOT NULL,\r\n"
    "    at          TEXT NOT NULL,\r\n"
    "    note        TEXT NOT NULL DEFAULT ''\r\n"
    ");\r\n"
    "CREATE INDEX status_event_job_idx ON status_event (job_id);\r\n"
    "\r\n"
    "CREATE TABLE evaluation (\r\n"
    "    id              INTEGER PRIMARY KEY,\r\n"
    "    job_id          INTEGER NOT NULL REFERENCES job (id) ON DELETE CASCADE,\r\n"
    "    profile_version INTEGER NOT NULL,\r\n"
    "    score           REAL,                       -- NULL when a gate failed\r\n"
    "    band            TEXT NOT NULL,\r\n"
    "    payload         TEXT NOT NULL,              -- full structured evaluation JSON\r\n"
    "    model           TEXT NOT NULL,\r\n"
    "    input_tokens    INTEGER NOT NULL DEFAULT 0,\r\n"
    "    output_tokens   INTEGER NOT NULL DEFAULT 0,\r\n"
    "    created_at      TEXT NOT NULL\r\n"
    ");\r\n"
    "CREATE INDEX evaluation_job_idx ON evaluation (job_id, created_at DESC);\r\n"
    "\r\n"
    "-- Companies the user tracks; each maps to one ATS board.\r\n"
    "CREATE TABLE board (\r\n"
    "    id          INTEGER PRIMARY KEY,\r\n"
    "    provider    TEXT NOT NULL,\r\n"
    "    slug        TEXT NOT NULL,\r\n"
    "    company     TEXT NOT NULL,\r\n"
    "    enabled     INTEGER NOT NULL DEFAULT 1,\r\n"
    "    last_run_at TEXT,\r\n"
    "    last_error  TEXT,\r\n"
    "    last_count  INTEGER,\r\n"
    "    UNIQUE (provider, slug)\r\n"
    ");\r\n"
    "\r\n"
    "CREATE TABLE scan_run (\r\n"
    "    id          INTEGER PRIMARY KEY,\r\n"
    "    started_at  TEXT NOT NULL,\r\n"
    "    finished_at TEXT,\r\n"
    "    boards      INTEGER NOT NULL DEFAULT 0,\r\n"
    "    fetched     INTEGER NOT NULL DEFAULT 0,\r\n"
    "    new_jobs    INTEGER NOT NULL DEFAULT 0,\r\n"
    "    errors      INTEGER NOT NULL DEFAULT 0\r\n"
    ");\r\n"
    "\r\n"
    "-- Versioned candidate profile (structured JSON). The latest row is current.\r\n"
    "CREATE TABLE profile (\r\n"
    "    version    INTEGER PRIMARY KEY,\r\n"
    "    data       TEXT NOT NULL,\r\n"
    "    created_at TEXT NOT NULL\r\n"
    ");\r\n"
    "\r\n"
    "CREATE TABLE setting (\r\n"
    "    key   TEXT PRIMARY KEY,\r\n"
    "    value TEXT NOT NULL\r\n"
    ");\r\n";

constexpr std::string_view kResume =
    "-- Saved resumes: the base resume (job_id NULL) and one tailored version per export.\r\n"
    "CREATE TABLE resume_version (\r\n"
    "    id         INTEGER PRIMARY KEY,\r\n"
    "    job_id     INTEGER REFERENCES job (id) ON DELETE SET NULL,\r\n"
    "    template   TEXT NOT NULL,\r\n"
    "    data       TEXT NOT NULL,               -- ResumeDoc JSON\r\n"
    "    file_path  TEXT,                        -- where the PDF was exported, if it was\r\n"
    "    created_at TEXT NOT NULL\r\n"
    ");\r\n"
    "CREATE INDEX resume_version_job_idx ON resume_version (job_id, created_at DESC);\r\n";

constexpr std::string_view kCoverLetter =
    "-- Cover letters, one row per saved version, plus the reviewer's notes that produced it.\r\n"
    "CREATE TABLE cover_letter (\r\n"
    "    id         INTEGER PRIMARY KEY,\r\n"
    "    job_id     INTEGER REFERENCES job (id) ON DELETE SET NULL,\r\n"
    "    template   TEXT NOT NULL,\r\n"
    "    data       TEXT NOT NULL,               -- LetterDoc JSON\r\n"
    "    notes      TEXT,                        -- requirement coverage + review JSON, when AI wrote it\r\n"
    "    file_path  TEXT,                        -- where the PDF was exported, if it was\r\n"
    "    created_at TEXT NOT NULL\r\n"
    ");\r\n"
    "CREATE INDEX cover_letter_job_idx ON cover_letter (job_id, created_at DESC);\r\n"
    "\r\n"
    "-- Token usage for AI calls other than evaluations (which keep theirs on the evaluation row).\r\n"
    "CREATE TABLE ai_call (\r\n"
    "    id            INTEGER PRIMARY KEY,\r\n"
    "    kind          TEXT NOT NULL,            -- profile_import | tailor | cover_draft | cover_review | cover_revise\r\n"
    "    job_id        INTEGER REFERENCES job (id) ON DELETE SET NULL,\r\n"
    "    model         TEXT NOT NULL,\r\n"
    "    input_tokens  INTEGER NOT NULL,\r\n"
    "    output_tokens INTEGER NOT NULL,\r\n"
    "    created_at    TEXT NOT NULL\r\n"
    ");\r\n";

constexpr std::string_view kFollowUp =
    "-- Follow-ups: every touch you log (a nudge, a reply, a thank-you note), plus per-job\r\n"
    "-- reminder controls.\r\n"
    "CREATE TABLE follow_up (\r\n"
    "    id      INTEGER PRIMARY KEY,\r\n"
    "    job_id  INTEGER NOT NULL REFERENCES job (id) ON DELETE CASCADE,\r\n"
    "    kind    TEXT NOT NULL,                  -- follow_up | reply | thank_you\r\n"
    "    channel TEXT NOT NULL DEFAULT '',       -- email | linkedin | phone | other\r\n"
    "    note    TEXT NOT NULL DEFAULT '',\r\n"
    "    at      TEXT NOT NULL\r\n"
    ");\r\n"
    "CREATE INDEX follow_up_job_idx ON follow_up (job_id, at);\r\n"
    "\r\n"
    "ALTER TABLE job ADD COLUMN follow_up_snooze TEXT;             -- YYYY-MM-DD\r\n"
    "ALTER TABLE job ADD COLUMN follow_up_off INTEGER NOT NULL DEFAULT 0;\r\n"
    "ALTER TABLE job ADD COLUMN follow_up_notified TEXT;           -- last day a notification went out\r\n";
// clang-format on

constexpr std::array kMigrations{
    Migration{1, "init", kInit},
    Migration{2, "resume", kResume},
    Migration{3, "cover letter", kCoverLetter},
    Migration{4, "follow up", kFollowUp},
};

// The SHA-384 of each text, as every database that applied it stores it.
// Opening a database compares with these and takes no digest: libcrypto's
// first digest costs more than the rest of a short command's start.
constexpr std::array kChecksums{
    // 1 init
    MigrationChecksum{
        0x7d, 0x44, 0x6d, 0x5d, 0x07, 0xc2, 0x1f, 0xa8, 0xf8, 0xc7, 0x47, 0x41,
        0x7a, 0x1d, 0x58, 0x57, 0xf8, 0x34, 0x8e, 0xe1, 0x60, 0xcd, 0xb3, 0xdd,
        0x9c, 0x0a, 0x3f, 0xf9, 0x8d, 0xc0, 0x32, 0x2d, 0x33, 0xf7, 0xcc, 0x06,
        0x62, 0xa9, 0x96, 0x71, 0xf7, 0xd8, 0x32, 0xe2, 0xff, 0xc9, 0x37, 0x72,
    },
    // 2 resume
    MigrationChecksum{
        0xad, 0x6b, 0x4d, 0x0f, 0xfb, 0x72, 0x6d, 0x3a, 0xa8, 0x0f, 0x2a, 0x2e,
        0xd0, 0x4b, 0x3f, 0xf6, 0xb0, 0xa0, 0xe0, 0x5a, 0xa2, 0x7d, 0x33, 0xe9,
        0xec, 0xbb, 0xe4, 0xc5, 0xc1, 0x7b, 0x7d, 0x3a, 0x58, 0xa8, 0x17, 0xd7,
        0x1a, 0xcb, 0x59, 0x01, 0x8c, 0x17, 0x61, 0xb0, 0x62, 0x38, 0x05, 0xf8,
    },
    // 3 cover letter
    MigrationChecksum{
        0xf8, 0x82, 0x55, 0x9d, 0xc2, 0x2a, 0x82, 0x45, 0x97, 0xf2, 0x05, 0x04,
        0x47, 0xb1, 0xb5, 0xed, 0x7e, 0xe3, 0x2e, 0xae, 0x1f, 0xc6, 0xb1, 0x24,
        0xb5, 0x3b, 0x45, 0x25, 0x2e, 0xe3, 0x54, 0xa4, 0xfe, 0xaf, 0xe9, 0x2d,
        0xc1, 0x53, 0xfb, 0x87, 0x24, 0x82, 0x84, 0x82, 0xb4, 0x41, 0xcd, 0x22,
    },
    // 4 follow up
    MigrationChecksum{
        0x87, 0x17, 0x0e, 0xe5, 0xef, 0xd2, 0xa9, 0x6a, 0xdb, 0xef, 0xe1, 0x40,
        0x16, 0x0c, 0x4b, 0x07, 0x22, 0xb1, 0x56, 0xb7, 0x8d, 0x52, 0x1f, 0xbf,
        0x74, 0x2c, 0xa7, 0xa6, 0x42, 0xd7, 0xff, 0x51, 0x17, 0x8e, 0x1b, 0xd9,
        0x85, 0x8f, 0xfc, 0xec, 0x8f, 0xc2, 0xb6, 0xff, 0xa8, 0x9a, 0xc5, 0x16,
    },
};
static_assert(kChecksums.size() == kMigrations.size());

}  // namespace

std::span<const Migration> program_migrations() {
  return kMigrations;
}

std::span<const MigrationChecksum> program_migration_checksums() {
  return kChecksums;
}

}  // namespace marrowin
