// Saved resumes and cover letters: append-only versions whose newest row (by
// `created_at` text, then by id) is the current document. A resume version
// without a job is the user's base resume; a letter always belongs to a job.
//
//   std::int64_t id = TRY(insert_resume_version(pool, job_id, "clean", doc_value, {}));
//   auto current = TRY(latest_resume_version(pool, std::nullopt));  // the base resume
//
// The documents travel as JSON values and are stored as their compact text,
// keys in ascending byte order. Stored text that is not JSON reads back as
// null (a letter's notes as none), so a damaged row never fails a read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/time.h"
#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/json/value.h"

namespace marrowin {

struct ResumeVersionRow {
  std::int64_t id = 0;
  std::optional<std::int64_t> job_id;  // none for the base resume
  std::string template_name;
  JsonValue data;
  std::optional<std::string> file_path;  // the exported PDF, if any
  Timestamp created_at;
};

struct CoverLetterRow {
  std::int64_t id = 0;
  std::optional<std::int64_t> job_id;
  std::string template_name;
  JsonValue data;
  std::optional<JsonValue> notes;
  std::optional<std::string> file_path;
  Timestamp created_at;
};

// Gives the new row's id. A job id that names no job is refused by the store.
DbResult<std::int64_t> insert_resume_version(const DbPool& pool, std::optional<std::int64_t> job_id,
                                             std::string_view template_name,
                                             const JsonValue& document,
                                             std::optional<std::string_view> file_path);

// The newest version of the job's resume, or with no job of the base resume.
DbResult<std::optional<ResumeVersionRow>> latest_resume_version(const DbPool& pool,
                                                                std::optional<std::int64_t> job_id);

DbResult<std::int64_t> insert_cover_letter(const DbPool& pool, std::optional<std::int64_t> job_id,
                                           std::string_view template_name,
                                           const JsonValue& document,
                                           const std::optional<JsonValue>& notes,
                                           std::optional<std::string_view> file_path);

DbResult<std::optional<CoverLetterRow>> latest_cover_letter(const DbPool& pool,
                                                            std::int64_t job_id);

}  // namespace marrowin
