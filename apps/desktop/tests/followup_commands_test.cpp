// The follow-up commands through the dispatcher, on a real database, with
// the clock fixed and the local zone two hours ahead of UTC.
#include <gtest/gtest.h>

#include "apps/desktop/tests/call_runner.h"
#include "apps/desktop/tests/command_harness.h"
#include "apps/desktop/tests/followup_fixtures.h"
#include "core/db/settings.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

using testing::add_job_in_status;
using testing::calendar_at;
using testing::query_text;

constexpr const char* kDefaultSettings =
    R"("settings":{"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":2,)"
    R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true})";

class FollowUpCommands : public ::testing::Test {
 protected:
  // Noon UTC on 10 March 2024, which is the 10th in the local zone too.
  FollowUpCommands() { h.state().calendar = calendar_at("2024-03-10T12:00:00Z"); }

  std::int64_t job(const std::string& company, const std::string& status,
                   const std::string& status_at) {
    return add_job_in_status(h.state().db, company, status, status_at);
  }
  std::string column(const std::string& sql) { return query_text(h.state().db, sql); }
  static std::string job_arg(std::int64_t id) { return "\"jobId\":" + std::to_string(id); }

  testing::FixedTimeZone zone;
  CommandHarness h;
};

// The job ids of the board's entries with their urgency, in board order.
std::string board_order(const std::string& answer) {
  auto board = parse_json(answer.substr(answer.find('{')));
  if (!board)
    return "bad answer: " + answer;
  std::string order;
  for (const auto& item : (*board)["items"])
    order += item["company"].get<std::string>() + ":" + item["urgency"].get<std::string>() + " ";
  return order;
}

TEST_F(FollowUpCommands, TheBoardListsOpenApplicationsMostPressingFirst) {
  EXPECT_EQ(h.call("followups"),
            std::string(R"(ok: {"items":[],)") + kDefaultSettings + R"(,"today":"2024-03-10"})");

  const auto due = job("Due", "applied", "2024-03-01T10:00:00+00:00");
  // 23:30 UTC is already the next day locally, so it has been in its
  // status for no day at all.
  job("Urgent", "responded", "2024-03-09T23:30:00+00:00");
  const auto snoozed = job("Snoozed", "applied", "2024-03-05T10:00:00+00:00");
  job("Future", "interview", "2024-03-11T00:00:00+00:00");
  job("Saved", "saved", "2024-03-01T10:00:00+00:00");
  const auto off = job("Off", "applied", "2024-03-02T10:00:00+00:00");
  job("DueLater", "applied", "2024-03-02T10:00:00+00:00");
  job("DueSameDay", "applied", "2024-03-01T11:00:00+00:00");
  EXPECT_EQ(h.call("followup_snooze", "{" + job_arg(snoozed) + R"(,"days":5})"), "ok: null");
  EXPECT_EQ(h.call("followup_set_off", "{" + job_arg(off) + R"(,"off":true})"), "ok: null");

  const std::string board = h.call("followups");
  EXPECT_EQ(board_order(board),
            "Urgent:urgent Due:due DueSameDay:due DueLater:due Future:waiting Snoozed:waiting "
            "Off:off ");
  const std::string id = std::to_string(due);
  EXPECT_NE(board.find(R"({"job_id":)" + id +
                       R"(,"company":"Due","title":"Engineer at Due",)"
                       R"("location":"Berlin","url":"https://jobs.example/Due","status":"applied",)"
                       R"("status_at":"2024-03-01T10:00:00+00:00","days_in_status":9,)"
                       R"("snoozed":false,"urgency":"due","action":"follow_up",)"
                       R"("next_on":"2024-03-08","touches":0,"last_touch":null})"),
            std::string::npos)
      << board;
  EXPECT_NE(board.find(R"("days_in_status":0,"snoozed":false,"urgency":"urgent","action":"reply",)"
                       R"("next_on":"2024-03-10")"),
            std::string::npos);
  EXPECT_NE(board.find(R"("status":"interview","status_at":"2024-03-11T00:00:00+00:00",)"
                       R"("days_in_status":0,)"),
            std::string::npos);
  EXPECT_NE(board.find(R"("snoozed":true,"urgency":"waiting","action":"follow_up",)"
                       R"("next_on":"2024-03-15")"),
            std::string::npos);
  EXPECT_NE(board.find(std::string(kDefaultSettings) + R"(,"today":"2024-03-10"})"),
            std::string::npos);
  EXPECT_EQ(board.find("Saved"), std::string::npos);

  // On the snooze day itself the job is no longer snoozed, and it is due.
  h.state().calendar = calendar_at("2024-03-15T08:00:00Z");
  EXPECT_NE(h.call("followups")
                .find(R"("snoozed":false,"urgency":"due","action":"follow_up",)"
                      R"("next_on":"2024-03-15")"),
            std::string::npos);
}

TEST_F(FollowUpCommands, LoggingStoresAKnownKindATidyNoteAndEndsTheSnooze) {
  const auto id = job("Acme", "applied", "2024-03-01T10:00:00+00:00");
  struct Case {
    const char* kind;
    const char* channel;
    const char* note;
    const char* stored;  // kind|channel|note, or the error
  };
  const Case cases[] = {
      {"follow_up", "email", "  sent a nudge \t", "follow_up|email|sent a nudge"},
      {"reply", "phone", "a  b", "reply|phone|a  b"},
      {"thank_you", "linkedin", "\u00a0\u3000", "thank_you|linkedin|"},
      {"reply", "other", "", "reply|other|"},
      {"reply", "Email", "", "reply|other|"},
      {"reply", "", "", "reply|other|"},
      {"reply", "fax", "", "reply|other|"},
      {"Reply", "email", "", "error: Unknown follow-up type Reply"},
      {" reply", "email", "", "error: Unknown follow-up type  reply"},
      {"", "email", "", "error: Unknown follow-up type "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.call("followup_snooze", "{" + job_arg(id) + R"(,"days":3})"), "ok: null");
    JsonValue args = {{"jobId", id}, {"kind", c.kind}, {"channel", c.channel}, {"note", c.note}};
    const std::string answer = h.call("followup_log", json_text(args));
    if (answer.starts_with("error: ")) {
      EXPECT_EQ(answer, c.stored) << c.kind;
      EXPECT_EQ(column("SELECT follow_up_snooze FROM job"), "2024-03-13") << c.kind;
      continue;
    }
    EXPECT_EQ(column("SELECT kind || '|' || channel || '|' || note || '|' || at FROM follow_up "
                     "WHERE id = " +
                     answer.substr(4)),
              std::string(c.stored) + "|2024-03-10T12:00:00+00:00");
    EXPECT_EQ(column("SELECT follow_up_snooze FROM job"), "NULL") << c.kind;
  }
  EXPECT_EQ(column("SELECT COUNT(*) FROM follow_up"), "7");

  const std::string unknown_job =
      h.call("followup_log", R"({"jobId":999,"kind":"reply","channel":"email","note":""})");
  EXPECT_NE(unknown_job.find("FOREIGN KEY constraint failed"), std::string::npos) << unknown_job;
  EXPECT_EQ(column("SELECT COUNT(*) FROM follow_up"), "7");
}

TEST_F(FollowUpCommands, HistoryIsNewestFirstAndDeletingAnyIdAnswersNull) {
  const auto id = job("Acme", "responded", "2024-03-01T10:00:00+00:00");
  const std::string log_args =
      "{" + job_arg(id) + R"(,"kind":"reply","channel":"email","note":"n"})";
  const std::string first = h.call("followup_log", log_args).substr(4);
  h.state().calendar = calendar_at("2024-03-11T09:15:00.5Z");
  const std::string second = h.call("followup_log", log_args).substr(4);

  EXPECT_EQ(h.call("followup_history", "{" + job_arg(id) + "}"),
            "ok: [{\"id\":" + second + ",\"job_id\":" + std::to_string(id) +
                R"(,"kind":"reply","channel":"email","note":"n","at":"2024-03-11T09:15:00.500Z"},)"
                R"({"id":)" +
                first + ",\"job_id\":" + std::to_string(id) +
                R"(,"kind":"reply","channel":"email","note":"n","at":"2024-03-10T12:00:00Z"}])");
  // The newest touch drives the state: the next nudge three days after it.
  EXPECT_NE(h.call("followups")
                .find(R"("action":"follow_up","next_on":"2024-03-14","touches":2,)"
                      R"("last_touch":"2024-03-11T09:15:00.500Z")"),
            std::string::npos);

  EXPECT_EQ(h.call("followup_delete", "{\"id\":" + second + "}"), "ok: null");
  EXPECT_EQ(h.call("followup_delete", "{\"id\":" + second + "}"), "ok: null");
  EXPECT_EQ(h.call("followup_history", R"({"jobId":999})"), "ok: []");
  EXPECT_EQ(column("SELECT COUNT(*) FROM follow_up"), "1");
}

TEST_F(FollowUpCommands, SnoozeLastsOneToNinetyDaysFromTheLocalToday) {
  // 23:00 UTC on the 10th is already the 11th locally.
  h.state().calendar = calendar_at("2024-03-10T23:00:00Z");
  const auto id = job("Acme", "applied", "2024-03-01T10:00:00+00:00");
  struct Case {
    std::string days;  // the "days" member, empty for none
    const char* stored;
  };
  const Case cases[] = {
      {R"(,"days":1)", "2024-03-12"},   {R"(,"days":0)", "2024-03-12"},
      {R"(,"days":-5)", "2024-03-12"},  {R"(,"days":14)", "2024-03-25"},
      {R"(,"days":365)", "2024-06-09"}, {R"(,"days":null)", "NULL"},
      {R"(,"days":30)", "2024-04-10"},  {"", "NULL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.call("followup_snooze", "{" + job_arg(id) + c.days + "}"), "ok: null") << c.days;
    EXPECT_EQ(column("SELECT follow_up_snooze FROM job"), c.stored) << c.days;
  }
  EXPECT_EQ(h.call("followup_snooze", R"({"jobId":999,"days":3})"), "ok: null");
  EXPECT_EQ(h.call("followup_set_off", R"({"jobId":999,"off":true})"), "ok: null");
  EXPECT_EQ(column("SELECT COALESCE(follow_up_snooze, '-') || follow_up_off FROM job"), "-0");
  EXPECT_EQ(
      h.call("followup_snooze", "{" + job_arg(id) + R"(,"days":"3"})"),
      R"(error: invalid args `days` for command `followup_snooze`: invalid type: string "3", expected i64)");
}

TEST_F(FollowUpCommands, TheOffSwitchSilencesAJobUntilTurnedBack) {
  const auto id = job("Acme", "applied", "2024-03-01T10:00:00+00:00");
  EXPECT_EQ(board_order(h.call("followups")), "Acme:due ");
  EXPECT_EQ(h.call("followup_set_off", "{" + job_arg(id) + R"(,"off":true})"), "ok: null");
  EXPECT_NE(h.call("followups").find(R"("urgency":"off","action":"follow_up","next_on":null)"),
            std::string::npos);
  EXPECT_EQ(h.call("followup_set_off", "{" + job_arg(id) + R"(,"off":false})"), "ok: null");
  EXPECT_EQ(board_order(h.call("followups")), "Acme:due ");
}

TEST_F(FollowUpCommands, SavedSettingsAreBoundedAndChangeTheBoard) {
  job("Acme", "applied", "2024-03-05T10:00:00+00:00");
  EXPECT_NE(h.call("followups")
                .find(R"("urgency":"waiting","action":"follow_up","next_on":"2024-03-12")"),
            std::string::npos);

  EXPECT_EQ(h.call("save_followup_settings",
                   R"({"settings":{"cadence":{"applied_first":0,"applied_subsequent":100,)"
                   R"("applied_max":0},"notify":false}})"),
            "ok: null");
  EXPECT_EQ(
      column("SELECT value FROM setting WHERE key = 'follow_up_settings'"),
      R"({"cadence":{"applied_first":1,"applied_subsequent":60,"applied_max":1,)"
      R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":false})");
  const std::string board = h.call("followups");
  EXPECT_NE(board.find(R"("urgency":"due","action":"follow_up","next_on":"2024-03-06")"),
            std::string::npos)
      << board;
  EXPECT_NE(board.find(R"("settings":{"cadence":{"applied_first":1,)"), std::string::npos);

  EXPECT_EQ(h.call("save_followup_settings", R"({"settings":{"cadence":{"applied_max":9}}})"),
            "ok: null");
  EXPECT_EQ(
      column("SELECT value FROM setting WHERE key = 'follow_up_settings'"),
      R"({"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":5,)"
      R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true})");
  EXPECT_EQ(h.call("save_followup_settings", R"({"settings":{"cadence":{"applied_max":-1}}})"),
            "error: invalid args `settings` for command `save_followup_settings`: invalid value: "
            "integer `-1`, expected usize");
}

TEST_F(FollowUpCommands, StoredSettingsThatDoNotReadGiveTheDefaultsAndHugeOnesAreBounded) {
  job("Acme", "applied", "2024-03-05T10:00:00+00:00");
  for (const char* stored : {"not json", R"({"notify":"yes"})", R"({"notify":true} x)"}) {
    ASSERT_TRUE(put_setting(h.state().db, "follow_up_settings", stored));
    EXPECT_NE(h.call("followups").find(kDefaultSettings), std::string::npos) << stored;
    EXPECT_EQ(column("SELECT value FROM setting"), stored);
  }
  // A day count stored by hand far beyond the bounds reads as the bound, so
  // the due day stays on the calendar.
  ASSERT_TRUE(put_setting(h.state().db, "follow_up_settings",
                          R"({"cadence":{"applied_first":9223372036854775807,"applied_max":0}})"));
  const std::string board = h.call("followups");
  EXPECT_NE(board.find(R"("next_on":"2024-05-04")"), std::string::npos) << board;
  EXPECT_NE(board.find(R"("applied_first":60,"applied_subsequent":7,"applied_max":1,)"),
            std::string::npos);
}

// The same commands through `marrowin call`, on the real clock.
TEST(FollowUpCall, LogReadAndListThroughTheCommandLine) {
  CallRunner runner;
  runner.set_env("TZ", "UTC");
  const auto added =
      runner.call("add_job_manual", R"({"job":{"url":"","company":"Acme","title":"Engineer"}})");
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const std::string job_id = added.out.substr(0, added.out.find('\n'));
  ASSERT_EQ(runner.call("set_status", R"({"id":)" + job_id + R"(,"status":"responded"})").exit_code,
            0);

  const auto logged =
      runner.call("followup_log",
                  R"({"jobId":)" + job_id + R"(,"kind":"reply","channel":"Email","note":" hi "})");
  ASSERT_EQ(logged.exit_code, 0) << logged.err;
  const auto history = runner.call("followup_history", R"({"jobId":)" + job_id + "}");
  EXPECT_NE(history.out.find(R"("kind":"reply","channel":"other","note":"hi","at":")"),
            std::string::npos)
      << history.out;
  const auto board = runner.call("followups");
  EXPECT_NE(board.out.find(R"("company":"Acme")"), std::string::npos) << board.out;
  EXPECT_NE(board.out.find(R"("urgency":"waiting","action":"follow_up")"), std::string::npos);

  const auto refused = runner.call(
      "followup_log", R"({"jobId":)" + job_id + R"(,"kind":"nudge","channel":"","note":""})");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "Unknown follow-up type nudge\n");
  EXPECT_EQ(refused.out, "");
}

}  // namespace
}  // namespace marrowin
