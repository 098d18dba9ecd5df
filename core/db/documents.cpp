/*
 * Saves and reads back resume and cover letter versions. An insert turns its JSON values to text,
 * stamps the row with the current time and passes the new id through returned_id; a read picks one
 * row by sorting and hands it to a decoder, which parses the text again. No statement here updates
 * or deletes a row, so saving a document again adds another version.
 */
#include "core/db/documents.h"

#include "core/db/execute.h"
#include "core/db/row_readers.h"
#include "core/json/parse.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

// Stored text that is not JSON reads as none.
std::optional<JsonValue> parsed_or_none(const std::optional<std::string>& text) {
  // A NULL column and unparsable text give the same result, so callers cannot tell them apart.
  if (!text)
    return std::nullopt;
  auto value = parse_json(*text);
  if (!value)
    return std::nullopt;
  return std::move(value).release_value();
}

DbResult<ResumeVersionRow> decode_resume_version(Row& row) {
  ResumeVersionRow version;
  version.id = row.int64("id");
  version.job_id = row.opt_int64("job_id");
  version.template_name = row.text("template");
  const std::string data = row.text("data");
  version.file_path = row.opt_text("file_path");
  const std::string created_at = row.text("created_at");
  // The JSON and time texts wait in locals until check() passes, so a row that fails it returns
  // its error before either is parsed.
  TRY(row.check());
  version.data = parsed_or_none(data).value_or(JsonValue{});
  version.created_at = parse_timestamp_or_now(created_at);
  return version;
}

DbResult<CoverLetterRow> decode_cover_letter(Row& row) {
  CoverLetterRow letter;
  letter.id = row.int64("id");
  letter.job_id = row.opt_int64("job_id");
  letter.template_name = row.text("template");
  const std::string data = row.text("data");
  const std::optional<std::string> notes = row.opt_text("notes");
  letter.file_path = row.opt_text("file_path");
  const std::string created_at = row.text("created_at");
  TRY(row.check());
  letter.data = parsed_or_none(data).value_or(JsonValue{});
  // Notes stay optional where data falls back to a JSON null: a letter saved without notes reads
  // as none, while notes holding the JSON text null read as a present null value.
  letter.notes = parsed_or_none(notes);
  letter.created_at = parse_timestamp_or_now(created_at);
  return letter;
}

// The id an INSERT ... RETURNING id gave back.
DbResult<std::int64_t> returned_id(DbResult<std::optional<std::int64_t>> inserted) {
  // Two layers are unwrapped: TRY passes on a failure of the statement itself, and the check below
  // turns a successful statement without a row into an error.
  auto id = TRY(std::move(inserted));
  if (!id)
    return Err{DbError{"the insert returned no id"}};
  return *id;
}

}  // namespace

DbResult<std::int64_t> insert_resume_version(const DbPool& pool, std::optional<std::int64_t> job_id,
                                             std::string_view template_name,
                                             const JsonValue& document,
                                             std::optional<std::string_view> file_path) {
  return returned_id(
      fetch_optional(pool,
                     "INSERT INTO resume_version (job_id, template, data, file_path, created_at) "
                     "VALUES (?, ?, ?, ?, ?) RETURNING id",
                     decode_id, job_id, template_name, json_text(document), file_path,
                     format_time_offset(now_utc())));
}

// The id settles ties in created_at: of rows 4 and 5 with the same text, row 5 is returned.
DbResult<std::optional<ResumeVersionRow>> latest_resume_version(
    const DbPool& pool, std::optional<std::int64_t> job_id) {
  // IS rather than =, so that NULL selects the base resume's versions.
  return fetch_optional(
      pool,
      "SELECT * FROM resume_version WHERE job_id IS ? ORDER BY created_at DESC, id DESC LIMIT 1",
      decode_resume_version, job_id);
}

DbResult<std::int64_t> insert_cover_letter(const DbPool& pool, std::optional<std::int64_t> job_id,
                                           std::string_view template_name,
                                           const JsonValue& document,
                                           const std::optional<JsonValue>& notes,
                                           std::optional<std::string_view> file_path) {
  // Absent notes are bound as an empty optional and not as JSON text, which keeps them apart from
  // notes that are a JSON null.
  std::optional<std::string> notes_text;
  if (notes)
    notes_text = json_text(*notes);
  return returned_id(fetch_optional(
      pool,
      "INSERT INTO cover_letter (job_id, template, data, notes, file_path, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
      decode_id, job_id, template_name, json_text(document), notes_text, file_path,
      format_time_offset(now_utc())));
}

DbResult<std::optional<CoverLetterRow>> latest_cover_letter(const DbPool& pool,
                                                            std::int64_t job_id) {
  return fetch_optional(
      pool, "SELECT * FROM cover_letter WHERE job_id = ? ORDER BY created_at DESC, id DESC LIMIT 1",
      decode_cover_letter, job_id);
}

}  // namespace marrowin
