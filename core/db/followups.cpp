#include "core/db/followups.h"

#include <unordered_map>

#include "core/db/execute.h"
#include "core/db/row_readers.h"
#include "core/db/transaction.h"

namespace marrowin {
namespace {

std::optional<Date> parse_opt_date(const std::optional<std::string>& text) {
  if (!text)
    return std::nullopt;
  return parse_date(*text);
}

std::optional<std::string> opt_date_text(std::optional<Date> day) {
  if (!day)
    return std::nullopt;
  return format_date(*day);
}

DbResult<TrackedJob> decode_tracked_job(Row& row) {
  TrackedJob job{
      .id = row.int64("id"),
      .company = row.text("company"),
      .title = row.text("title"),
      .location = row.text("location"),
      .url = row.text("url"),
      .status = status_from_row(row),
      .status_at = parse_timestamp_or_now(row.text("status_at")),
      .touch_times = {},
      .snoozed_until = parse_opt_date(row.opt_text("follow_up_snooze")),
      .last_notified_on = parse_opt_date(row.opt_text("follow_up_notified")),
      .followups_off = row.boolean("follow_up_off"),
  };
  TRY(row.check());
  return job;
}

struct TouchRow {
  std::int64_t job_id = 0;
  Timestamp at;
};

DbResult<TouchRow> decode_touch_row(Row& row) {
  TouchRow touch{.job_id = row.int64("job_id"), .at = parse_timestamp_or_now(row.text("at"))};
  TRY(row.check());
  return touch;
}

DbResult<FollowUpTouch> decode_followup_touch(Row& row) {
  FollowUpTouch touch{
      .id = row.int64("id"),
      .job_id = row.int64("job_id"),
      .kind = row.text("kind"),
      .channel = row.text("channel"),
      .note = row.text("note"),
      .at = parse_timestamp_or_now(row.text("at")),
  };
  TRY(row.check());
  return touch;
}

// Hands each job the times of its own touches, in the order they were read.
void attach_touches(std::vector<TrackedJob>& jobs, const std::vector<TouchRow>& touches) {
  std::unordered_map<std::int64_t, TrackedJob*> by_id;
  by_id.reserve(jobs.size());
  for (TrackedJob& job : jobs)
    by_id.emplace(job.id, &job);
  for (const TouchRow& touch : touches) {
    const auto job = by_id.find(touch.job_id);
    if (job != by_id.end())
      job->second->touch_times.push_back(touch.at);
  }
}

}  // namespace

DbResult<std::vector<TrackedJob>> due_followup_rows(const DbPool& pool) {
  auto jobs = TRY(
      fetch_all(pool,
                "SELECT id, company, title, location, url, status, status_at, follow_up_snooze, "
                "follow_up_off, follow_up_notified\n"
                "             FROM job WHERE status IN ('applied', 'responded', 'assessment', "
                "'interview') ORDER BY status_at",
                decode_tracked_job));
  const auto touches = TRY(fetch_all(
      pool,
      "SELECT f.job_id, f.at FROM follow_up f JOIN job j ON j.id = f.job_id WHERE j.status IN "
      "('applied', 'responded', 'assessment', 'interview')",
      decode_touch_row));
  attach_touches(jobs, touches);
  return jobs;
}

DbResult<std::int64_t> insert_followup(const DbPool& pool, std::int64_t job_id,
                                       std::string_view kind, std::string_view channel,
                                       std::string_view note, std::string_view at) {
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  std::int64_t id = 0;
  {
    auto insert = TRY(conn->prepare(
        "INSERT INTO follow_up (job_id, kind, channel, note, at) VALUES (?, ?, ?, ?, ?) "
        "RETURNING id"));
    TRY(insert.bind_all(job_id, kind, channel, note, at));
    if (!TRY(insert.step()))
      return Err{DbError{"no row returned when logging a follow-up"}};
    Row row = insert.row();
    id = row.int64("id");
    TRY(row.check());
    TRY(insert.run());
  }
  {
    // Logging any touch ends a snooze: the user has acted on the job.
    auto unsnooze = TRY(conn->prepare("UPDATE job SET follow_up_snooze = NULL WHERE id = ?"));
    TRY(unsnooze.bind_all(job_id));
    TRY(unsnooze.run());
  }
  TRY(tx.commit());
  return id;
}

DbResult<std::vector<FollowUpTouch>> list_followups(const DbPool& pool, std::int64_t job_id) {
  return fetch_all(pool, "SELECT * FROM follow_up WHERE job_id = ? ORDER BY at DESC, id DESC",
                   decode_followup_touch, job_id);
}

DbResult<void> delete_followup(const DbPool& pool, std::int64_t id) {
  return execute(pool, "DELETE FROM follow_up WHERE id = ?", id);
}

DbResult<void> update_snooze(const DbPool& pool, std::optional<Date> until, std::int64_t job_id) {
  return execute(pool, "UPDATE job SET follow_up_snooze = ? WHERE id = ?", opt_date_text(until),
                 job_id);
}

DbResult<void> update_followup_off(const DbPool& pool, bool off, std::int64_t job_id) {
  return execute(pool, "UPDATE job SET follow_up_off = ? WHERE id = ?", off, job_id);
}

DbResult<void> mark_notified(const DbPool& pool, Date day, std::int64_t job_id) {
  return execute(pool, "UPDATE job SET follow_up_notified = ? WHERE id = ?", format_date(day),
                 job_id);
}

}  // namespace marrowin
