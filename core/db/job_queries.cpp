#include "core/db/job_queries.h"

#include "core/db/execute.h"
#include "core/db/job_list_query.h"
#include "core/db/row_readers.h"

namespace marrowin {
namespace {

// The board's own id (external_id) is left unread: nothing that loads a
// stored job uses it.
DbResult<JobRecord> decode_job_record(Row& row) {
  JobRecord job;
  job.id = row.int64("id");
  job.dedup_key = row.text("dedup_key");
  job.url = row.text("url");
  job.source = row.text("source");
  job.board = row.opt_text("board");
  job.company = row.text("company");
  job.title = row.text("title");
  job.location = row.text("location");
  job.remote = row.boolean("remote");
  job.employment_type = row.opt_text("employment_type");
  job.department = row.opt_text("department");
  job.description = row.text("description");
  job.salary = salary_from_row(row);
  job.posted_at = parse_opt_timestamp(row.opt_text("posted_at"));
  job.first_seen_at = parse_timestamp_or_now(row.text("first_seen_at"));
  job.last_seen_at = parse_timestamp_or_now(row.text("last_seen_at"));
  job.liveness = row.text("liveness");
  job.status = status_from_row(row);
  job.status_at = parse_timestamp_or_now(row.text("status_at"));
  job.starred = row.boolean("starred");
  job.notes = row.text("notes");
  job.score = row.opt_real("score");
  job.band = row.opt_text("band");
  TRY(row.check());
  return job;
}

DbResult<JobSummary> decode_job_summary(Row& row) {
  JobSummary job{
      .id = row.int64("id"),
      .company = row.text("company"),
      .title = row.text("title"),
      .location = row.text("location"),
      .remote = row.boolean("remote"),
      .source = row.text("source"),
      .url = row.text("url"),
      .salary = salary_from_row(row),
      .posted_at = parse_opt_timestamp(row.opt_text("posted_at")),
      .first_seen_at = parse_timestamp_or_now(row.text("first_seen_at")),
      .status = status_from_row(row),
      .starred = row.boolean("starred"),
      .score = row.opt_real("score"),
      .band = row.opt_text("band"),
  };
  TRY(row.check());
  return job;
}

DbResult<StatusCount> decode_status_count(Row& row) {
  StatusCount count{.status = status_from_row(row), .count = row.int64("n")};
  TRY(row.check());
  return count;
}

}  // namespace

DbError job_not_found(std::int64_t id) {
  return {"job " + std::to_string(id) + " not found"};
}

DbResult<JobRecord> job_from_row(const DbPool& pool, std::int64_t id) {
  static const std::string sql = "SELECT j.*, ev.score, ev.band FROM job j " +
                                 std::string{kLatestEvaluationJoin} + " WHERE j.id = ?";
  auto job = TRY(fetch_optional(pool, sql, decode_job_record, id));
  if (!job)
    return Err{job_not_found(id)};
  return std::move(*job);
}

DbResult<std::vector<JobSummary>> list_jobs_query(const DbPool& pool, const JobFilter& filter) {
  return job_list_query(filter).fetch_all(pool, decode_job_summary);
}

const std::string_view kStatusCountsSql = "SELECT status, COUNT(*) AS n FROM job GROUP BY status";

DbResult<std::vector<StatusCount>> count_by_status(const DbPool& pool) {
  return fetch_all(pool, kStatusCountsSql, decode_status_count);
}

DbResult<void> update_starred(const DbPool& pool, std::int64_t id, bool starred) {
  return execute(pool, "UPDATE job SET starred = ? WHERE id = ?", starred, id);
}

DbResult<void> update_notes(const DbPool& pool, std::int64_t id, std::string_view notes) {
  return execute(pool, "UPDATE job SET notes = ? WHERE id = ?", notes, id);
}

DbResult<void> fill_description(const DbPool& pool, std::int64_t id, std::string_view description) {
  return execute(pool, "UPDATE job SET description = ? WHERE id = ? AND description = ''",
                 description, id);
}

}  // namespace marrowin
