// The stored follow-ups: reading the open applications with their touches,
// logging a touch together with the end of a snooze, the history order and
// the per-job reminder controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/db/execute.h"
#include "core/db/followups.h"
#include "core/records/json_io.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::posting;
using testing::query_int;
using testing::query_text;
using testing::store;

class FollowUpRows : public testing::DbTest {
 protected:
  // Stores a job of that company and puts it into the status at that time.
  std::int64_t job(const std::string& company, const std::string& status,
                   const std::string& status_at) {
    store(pool(), {posting("Engineer", "https://jobs.example/" + company, company)});
    const auto id = query_int(pool(), "SELECT MAX(id) FROM job");
    set(id, "status = ?, status_at = ?", status, status_at);
    return id;
  }

  template <class... Values>
  void set(std::int64_t id, const std::string& assignments, const Values&... values) {
    auto done = execute(pool(), "UPDATE job SET " + assignments + " WHERE id = ?", values..., id);
    ASSERT_TRUE(done) << done.error().message;
  }

  std::int64_t log(std::int64_t job_id, const std::string& at, const char* kind = "follow_up") {
    auto id = insert_followup(pool(), job_id, kind, "email", "", at);
    EXPECT_TRUE(id) << id.error().message;
    return id ? *id : 0;
  }
};

// "company:status@status_at[touches] snooze notified off" per job, the
// touches earliest first (the store gives them in no particular order).
std::string describe(std::vector<TrackedJob> jobs) {
  std::string out;
  for (TrackedJob& job : jobs) {
    std::sort(job.touch_times.begin(), job.touch_times.end());
    out += job.company + ":" + std::string(EnumOf<Status>::names[static_cast<int>(job.status)]) +
           "@" + format_time_z(job.status_at) + "[";
    for (const Timestamp t : job.touch_times)
      out += format_time_z(t) + ";";
    out += "] " + (job.snoozed_until ? format_date(*job.snoozed_until) : "-") + " " +
           (job.last_notified_on ? format_date(*job.last_notified_on) : "-") + " " +
           (job.followups_off ? "off" : "on") + "\n";
  }
  return out;
}

TEST_F(FollowUpRows, OpenApplicationsOldestStatusFirstEachWithItsOwnTouches) {
  const auto late = job("Late", "interview", "2024-03-05T10:00:00+00:00");
  const auto early = job("Early", "applied", "2024-03-01T10:00:00+00:00");
  const auto saved = job("Saved", "saved", "2024-02-01T10:00:00+00:00");
  job("Answered", "responded", "2024-03-03T10:00:00+00:00");
  job("Tested", "assessment", "2024-03-04T10:00:00+00:00");
  job("Gone", "rejected", "2024-03-02T10:00:00+00:00");
  log(early, "2024-03-09T08:00:00+00:00");
  log(late, "2024-03-06T08:00:00+00:00");
  log(early, "2024-02-28T08:00:00+00:00");
  log(saved, "2024-03-09T08:00:00+00:00");
  set(early, "follow_up_snooze = ?, follow_up_notified = ?, follow_up_off = ?", "2024-04-01",
      "2024-03-10", 1);

  auto rows = due_followup_rows(pool());
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(describe(*rows),
            "Early:applied@2024-03-01T10:00:00Z[2024-02-28T08:00:00Z;2024-03-09T08:00:00Z;] "
            "2024-04-01 2024-03-10 off\n"
            "Answered:responded@2024-03-03T10:00:00Z[] - - on\n"
            "Tested:assessment@2024-03-04T10:00:00Z[] - - on\n"
            "Late:interview@2024-03-05T10:00:00Z[2024-03-06T08:00:00Z;] - - on\n");
}

TEST_F(FollowUpRows, StoredTextThatDoesNotReadIsLenient) {
  const auto id = job("Acme", "applied", "yesterday");
  log(id, "not a time");
  set(id, "follow_up_snooze = ?, follow_up_notified = ?", "2024-4-1", "2024-02-30");
  const Timestamp before = now_utc();
  auto rows = due_followup_rows(pool());
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  const TrackedJob& job = rows->front();
  EXPECT_GE(job.status_at, before);
  ASSERT_EQ(job.touch_times.size(), 1u);
  EXPECT_GE(job.touch_times[0], before);
  EXPECT_FALSE(job.snoozed_until);
  EXPECT_FALSE(job.last_notified_on);
}

TEST_F(FollowUpRows, LoggingATouchEndsTheSnoozeAndAnUnknownJobIsRefused) {
  const auto id = job("Acme", "applied", "2024-03-01T10:00:00+00:00");
  ASSERT_TRUE(update_snooze(pool(), *parse_date("2024-04-01"), id));
  EXPECT_EQ(query_text(pool(), "SELECT follow_up_snooze FROM job"), "2024-04-01");
  log(id, "2024-03-09T08:00:00+00:00", "reply");
  EXPECT_EQ(query_text(pool(), "SELECT follow_up_snooze FROM job"), "NULL");

  const auto refused =
      insert_followup(pool(), id + 100, "reply", "email", "", "2024-03-09T08:00:00+00:00");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("FOREIGN KEY constraint failed"), std::string::npos)
      << refused.error().message;
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM follow_up"), 1);
}

TEST_F(FollowUpRows, HistoryIsNewestFirstAndTheLaterLoggedFirstAmongEqualTimes) {
  const auto id = job("Acme", "applied", "2024-03-01T10:00:00+00:00");
  const auto other = job("Beta", "applied", "2024-03-01T10:00:00+00:00");
  const auto first = log(id, "2024-03-05T08:00:00+00:00");
  const auto newest = log(id, "2024-03-09T08:00:00+00:00");
  const auto same_time = log(id, "2024-03-05T08:00:00+00:00");
  log(other, "2024-03-10T08:00:00+00:00");
  auto history = list_followups(pool(), id);
  ASSERT_TRUE(history) << history.error().message;
  std::vector<std::int64_t> ids;
  for (const FollowUpTouch& touch : *history)
    ids.push_back(touch.id);
  EXPECT_EQ(ids, (std::vector{newest, same_time, first}));
  EXPECT_EQ(to_json_text(history->front()),
            R"({"id":)" + std::to_string(newest) + R"(,"job_id":)" + std::to_string(id) +
                R"(,"kind":"follow_up","channel":"email","note":"","at":"2024-03-09T08:00:00Z"})");

  ASSERT_TRUE(delete_followup(pool(), same_time));
  ASSERT_TRUE(delete_followup(pool(), same_time));  // no row left: still no error
  EXPECT_EQ(list_followups(pool(), id)->size(), 2u);
  EXPECT_TRUE(list_followups(pool(), 9999)->empty());
}

TEST_F(FollowUpRows, ReminderControlsAreWrittenOnTheJobRow) {
  const auto id = job("Acme", "applied", "2024-03-01T10:00:00+00:00");
  ASSERT_TRUE(update_followup_off(pool(), true, id));
  ASSERT_TRUE(mark_notified(pool(), *parse_date("2024-03-08"), id));
  ASSERT_TRUE(update_snooze(pool(), *parse_date("2024-03-20"), id));
  EXPECT_EQ(query_text(pool(),
                       "SELECT follow_up_off || ' ' || follow_up_notified || ' ' || "
                       "follow_up_snooze FROM job"),
            "1 2024-03-08 2024-03-20");
  ASSERT_TRUE(update_followup_off(pool(), false, id));
  ASSERT_TRUE(update_snooze(pool(), std::nullopt, id));
  EXPECT_EQ(query_text(pool(),
                       "SELECT follow_up_off || ' ' || COALESCE(follow_up_snooze, '-') "
                       "FROM job"),
            "0 -");
  // Unknown ids change nothing and report nothing.
  EXPECT_TRUE(update_followup_off(pool(), true, id + 1));
  EXPECT_TRUE(mark_notified(pool(), *parse_date("2024-03-08"), id + 1));
}

}  // namespace
}  // namespace marrowin
