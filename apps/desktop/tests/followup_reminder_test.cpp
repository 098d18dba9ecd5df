// The follow-up reminder with a fake notifier, a fixed calendar and waits
// that return at once: which jobs are announced, the notification texts,
// once per local day, and a failing notifier that never stops the loop.
#include "apps/desktop/src/followup_cmds/followup_reminder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "apps/desktop/tests/command_harness.h"
#include "apps/desktop/tests/followup_fixtures.h"
#include "core/db/followups.h"
#include "core/db/settings.h"

namespace marrowin {
namespace {

using testing::add_job_in_status;
using testing::calendar_at;
using testing::query_text;

class FakeNotifier final : public Notifier {
 public:
  Result<void, std::string> show(const std::string& title, const std::string& body) override {
    shown.push_back(title + " | " + body);
    if (failure)
      return Err{*failure};
    return {};
  }

  std::vector<std::string> shown;
  std::optional<std::string> failure;
};

FollowUpEntry entry(std::string company, Urgency urgency, Action action = Action::FollowUp,
                    std::int64_t job_id = 0) {
  FollowUpEntry entry{
      .job_id = job_id, .company = std::move(company), .title = "Platform Engineer"};
  entry.item.urgency = urgency;
  entry.item.action = action;
  return entry;
}

TEST(FollowUpNotification, NamesOneJobOrUpToThreeCompanies) {
  using enum Urgency;
  struct Case {
    std::vector<FollowUpEntry> selected;
    const char* expected;  // "title | body"
  };
  const Case cases[] = {
      {{entry("Acme", Due)}, "Follow up at Acme | Platform Engineer"},
      {{entry("Acme", Urgent, Action::Reply)}, "Reply at Acme | Platform Engineer"},
      {{entry("Acme", Due, Action::ThankYou)}, "Send a thank-you note at Acme | Platform Engineer"},
      {{entry("Acme", Urgent), entry("Beta", Due)}, "2 follow-ups due | Acme, Beta"},
      {{entry("Acme", Due), entry("Beta", Due), entry("Cobalt", Due)},
       "3 follow-ups due | Acme, Beta, Cobalt"},
      {{entry("Acme", Due), entry("Beta", Due), entry("Cobalt", Due), entry("Delta", Due)},
       "4 follow-ups due | Acme, Beta, Cobalt and 1 more"},
      {{entry("Acme", Due), entry("Beta", Due), entry("Cobalt", Due), entry("Delta", Due),
        entry("Echo", Due)},
       "5 follow-ups due | Acme, Beta, Cobalt and 2 more"},
  };
  for (const Case& c : cases) {
    const auto n = compose_followup_notification(c.selected);
    EXPECT_EQ(n.title + " | " + n.body, c.expected);
  }
}

TEST(FollowUpNotification, SelectsPressingJobsNotYetAnnouncedToday) {
  const Date today = *parse_date("2024-03-10");
  const std::vector entries{entry("Urgent", Urgency::Urgent, Action::Reply, 1),
                            entry("Due", Urgency::Due, Action::FollowUp, 2),
                            entry("Today", Urgency::Due, Action::FollowUp, 3),
                            entry("Yesterday", Urgency::Due, Action::FollowUp, 4),
                            entry("Unknown", Urgency::Due, Action::FollowUp, 5),
                            entry("Waiting", Urgency::Waiting, Action::FollowUp, 6),
                            entry("Cold", Urgency::Cold, Action::FollowUp, 7),
                            entry("Off", Urgency::Off, Action::FollowUp, 8)};
  const NotifiedDays notified{
      {1, std::nullopt}, {2, std::nullopt}, {3, today},       {4, *parse_date("2024-03-09")},
      {6, std::nullopt}, {7, std::nullopt}, {8, std::nullopt}};
  std::string companies;
  for (const auto& e : select_unnotified_due(entries, notified, today))
    companies += e.company + " ";
  EXPECT_EQ(companies, "Urgent Due Yesterday Unknown ");
}

class FollowUpReminderCheck : public ::testing::Test {
 protected:
  std::int64_t job(const std::string& company, const std::string& status,
                   const std::string& status_at = "2024-03-01T10:00:00+00:00") {
    return add_job_in_status(pool, company, status, status_at);
  }
  Result<void, std::string> check(const char* now) {
    return check_due_followups(pool, calendar_at(now), notifier);
  }
  std::string notified_days() {
    return query_text(pool,
                      "SELECT GROUP_CONCAT(COALESCE(follow_up_notified, '-'), ' ') FROM "
                      "(SELECT follow_up_notified FROM job ORDER BY id)");
  }

  testing::FixedTimeZone zone;
  TempDatabase database;
  DbPool pool = database.open();
  FakeNotifier notifier;
};

TEST_F(FollowUpReminderCheck, AnnouncesDueJobsOncePerLocalDay) {
  for (const char* company : {"Acme", "Beta", "Cobalt", "Delta", "Echo"})
    job(company, "applied");
  job("Waiting", "applied", "2024-03-09T10:00:00+00:00");

  ASSERT_TRUE(check("2024-03-10T12:00:00Z"));
  EXPECT_EQ(notifier.shown,
            std::vector<std::string>{"5 follow-ups due | Acme, Beta, Cobalt and 2 more"});
  EXPECT_EQ(notified_days(), "2024-03-10 2024-03-10 2024-03-10 2024-03-10 2024-03-10 -");

  // Later the same local day: nothing new to announce.
  ASSERT_TRUE(check("2024-03-10T21:00:00Z"));
  EXPECT_EQ(notifier.shown.size(), 1u);

  // A job that falls due later that day is announced alone.
  const auto answered = job("Fresh", "responded", "2024-03-10T15:00:00+00:00");
  ASSERT_TRUE(check("2024-03-10T21:30:00Z"));
  EXPECT_EQ(notifier.shown.back(), "Reply at Fresh | Engineer at Fresh");

  // 22:30 UTC is the next local day: every job still due is announced again.
  ASSERT_TRUE(check("2024-03-10T22:30:00Z"));
  EXPECT_EQ(notifier.shown.back(), "6 follow-ups due | Fresh, Acme, Beta and 3 more");
  EXPECT_EQ(
      query_text(pool, "SELECT follow_up_notified FROM job WHERE id = " + std::to_string(answered)),
      "2024-03-11");
}

TEST_F(FollowUpReminderCheck, SnoozedJobsWaitUntilTheirDay) {
  const auto id = job("Acme", "applied");
  ASSERT_TRUE(update_snooze(pool, *parse_date("2024-03-12"), id));
  ASSERT_TRUE(check("2024-03-11T12:00:00Z"));
  EXPECT_TRUE(notifier.shown.empty());
  ASSERT_TRUE(check("2024-03-12T12:00:00Z"));
  EXPECT_EQ(notifier.shown, std::vector<std::string>{"Follow up at Acme | Engineer at Acme"});
}

TEST_F(FollowUpReminderCheck, WithNotificationsOffNothingIsShownOrMarked) {
  job("Acme", "applied");
  job("Beta", "applied");
  ASSERT_TRUE(mark_notified(pool, *parse_date("2024-03-09"), 1));
  ASSERT_TRUE(put_setting(pool, "follow_up_settings", R"({"notify":false})"));
  ASSERT_TRUE(check("2024-03-10T12:00:00Z"));
  EXPECT_TRUE(notifier.shown.empty());
  EXPECT_EQ(notified_days(), "2024-03-09 -");
}

TEST_F(FollowUpReminderCheck, AFailedNotificationMarksNothing) {
  job("Acme", "applied");
  notifier.failure = "no notification daemon";
  const auto checked = check("2024-03-10T12:00:00Z");
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "no notification daemon");
  EXPECT_EQ(notified_days(), "-");
}

// Collects the log lines as "level message" while it lives.
class CapturedLog {
 public:
  CapturedLog() : previous_(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    sink->set_pattern("%l %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  }
  ~CapturedLog() { spdlog::set_default_logger(previous_); }
  std::string text() const { return lines_.str(); }

 private:
  std::shared_ptr<spdlog::logger> previous_;
  std::ostringstream lines_;
};

TEST_F(FollowUpReminderCheck, TheLoopWaitsFirstThenLogsEachFailureAndGoesOn) {
  job("Acme", "applied");
  notifier.failure = "no notification daemon";
  CapturedLog log;
  std::vector<std::int64_t> waits;
  std::vector<std::size_t> shown_before_wait;
  run_followup_reminder(pool, calendar_at("2024-03-10T12:00:00Z"), notifier,
                        [&](std::chrono::seconds delay) {
                          waits.push_back(delay.count());
                          shown_before_wait.push_back(notifier.shown.size());
                          return waits.size() <= 3;  // three checks, then stop
                        });
  EXPECT_EQ(waits, (std::vector<std::int64_t>{20, 1800, 1800, 1800}));
  EXPECT_EQ(shown_before_wait, (std::vector<std::size_t>{0, 1, 2, 3}));
  const std::string warning =
      "warning follow-up notification check failed: no notification daemon\n";
  EXPECT_EQ(log.text(), warning + warning + warning);
  EXPECT_EQ(notified_days(), "-");

  // Once the notifier works again, the next run announces and marks.
  notifier.failure.reset();
  run_followup_reminder(pool, calendar_at("2024-03-10T12:00:00Z"), notifier,
                        [calls = 0](std::chrono::seconds) mutable { return ++calls <= 1; });
  EXPECT_EQ(notified_days(), "2024-03-10");
  EXPECT_EQ(log.text(), warning + warning + warning);
}

// Shows into a list that outlives the reminder owning the notifier.
class SharedListNotifier final : public Notifier {
 public:
  explicit SharedListNotifier(std::shared_ptr<std::vector<std::string>> shown)
      : shown_(std::move(shown)) {}
  Result<void, std::string> show(const std::string& title, const std::string&) override {
    shown_->push_back(title);
    return {};
  }

 private:
  std::shared_ptr<std::vector<std::string>> shown_;
};

TEST_F(FollowUpReminderCheck, StoppingTheRunningReminderEndsItsFirstWait) {
  job("Acme", "applied");
  auto shown = std::make_shared<std::vector<std::string>>();
  {
    FollowUpReminder reminder(pool, calendar_at("2024-03-10T12:00:00Z"),
                              std::make_unique<SharedListNotifier>(shown));
  }
  // Stopped during the first wait: no check ran, so nothing was announced.
  EXPECT_TRUE(shown->empty());
  EXPECT_EQ(notified_days(), "-");
}

}  // namespace
}  // namespace marrowin
