/*
 * Adds evaluations to the table and reads them back, either the newest of a job or one by its id.
 * Both reads share one decoder, so a row looks the same whichever way it is found. The stored
 * profile_version is written here but not carried into the decoded row.
 */
#include "core/db/evaluations.h"

#include "core/base/time.h"
#include "core/db/execute.h"
#include "core/db/row_readers.h"
#include "core/json/parse.h"

namespace marrowin {
namespace {

DbResult<EvaluationRow> decode_evaluation_row(Row& row) {
  EvaluationRow evaluation;
  evaluation.id = row.int64("id");
  evaluation.job_id = row.int64("job_id");
  evaluation.score = row.opt_real("score");
  evaluation.band = row.text("band");
  const std::string payload = row.text("payload");
  evaluation.model = row.text("model");
  evaluation.input_tokens = row.int64("input_tokens");
  evaluation.output_tokens = row.int64("output_tokens");
  const std::string created_at = row.text("created_at");
  TRY(row.check());
  // Unparsable text is not an error: the payload keeps its default and the score, band and token
  // counts are still returned.
  if (auto value = parse_json(payload))
    evaluation.payload = std::move(*value);
  evaluation.created_at = parse_timestamp_or_now(created_at);
  return evaluation;
}

}  // namespace

DbResult<std::optional<EvaluationRow>> latest_evaluation_row(const DbPool& pool,
                                                             std::int64_t job_id) {
  return fetch_optional(
      pool, "SELECT * FROM evaluation WHERE job_id = ? ORDER BY created_at DESC, id DESC LIMIT 1",
      decode_evaluation_row, job_id);
}

DbResult<std::optional<EvaluationRow>> evaluation_row(const DbPool& pool, std::int64_t id) {
  return fetch_optional(pool, "SELECT * FROM evaluation WHERE id = ?", decode_evaluation_row, id);
}

DbResult<std::int64_t> insert_evaluation(const DbPool& pool, const NewEvaluation& e) {
  // Values bind by position, so their order must follow the column list. The payload is bound as
  // given, with no check here that it is JSON.
  auto id = TRY(fetch_optional(
      pool,
      "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, "
      "input_tokens, output_tokens, created_at)\n"
      "             VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      decode_id, e.job_id, e.profile_version, e.score, e.band, e.payload, e.model, e.input_tokens,
      e.output_tokens, format_time_offset(now_utc())));
  if (!id)
    return Err{DbError{"evaluation not saved"}};
  return *id;
}

}  // namespace marrowin
