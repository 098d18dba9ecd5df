// The follow-up timing rules: what is due for one open application on one
// day, across statuses, touches, snoozes and the off switch.
#include "core/rules/followup_timing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace marrowin {
namespace {

Timestamp at(const char* text) {
  return *parse_rfc3339(text);
}
Date day(const char* text) {
  return *parse_date(text);
}

struct Job {
  Status status = Status::Applied;
  const char* status_at = "2024-03-01T10:00:00Z";
  std::vector<const char*> touches;
  const char* snoozed_until = nullptr;
  bool off = false;
};

TrackedJob tracked(const Job& job) {
  TrackedJob tracked{.id = 1, .status = job.status, .status_at = at(job.status_at)};
  for (const char* touch : job.touches)
    tracked.touch_times.push_back(at(touch));
  if (job.snoozed_until)
    tracked.snoozed_until = day(job.snoozed_until);
  tracked.followups_off = job.off;
  return tracked;
}

// "urgency action next_on touches last_touch", "-" for an absent value.
std::string describe(const std::optional<FollowUpItem>& item) {
  if (!item)
    return "none";
  return std::string(EnumOf<Urgency>::names[static_cast<int>(item->urgency)]) + " " +
         std::string(EnumOf<Action>::names[static_cast<int>(item->action)]) + " " +
         (item->next_on ? format_date(*item->next_on) : "-") + " " + std::to_string(item->touches) +
         " " + (item->last_touch ? format_time_z(*item->last_touch) : "-");
}

TEST(FollowUpState, DefaultCadenceAcrossStatusesTouchesSnoozesAndTheOffSwitch) {
  using enum Status;
  struct Case {
    Job job;
    const char* today;
    const char* expected;
  };
  const Case cases[] = {
      // Applied: a nudge seven days after applying, then seven days after
      // the last nudge, until two nudges make it cold.
      {{}, "2024-03-07", "waiting follow_up 2024-03-08 0 -"},
      {{}, "2024-03-08", "due follow_up 2024-03-08 0 -"},
      {{.touches = {"2024-03-09T08:00:00Z"}},
       "2024-03-15",
       "waiting follow_up 2024-03-16 1 2024-03-09T08:00:00Z"},
      {{.touches = {"2024-03-09T08:00:00Z"}},
       "2024-03-16",
       "due follow_up 2024-03-16 1 2024-03-09T08:00:00Z"},
      {{.touches = {"2024-03-16T08:00:00Z", "2024-03-09T08:00:00Z"}},
       "2024-03-20",
       "cold follow_up - 2 2024-03-16T08:00:00Z"},
      // A touch of an earlier stage does not count; one at the very moment
      // of the status change does.
      {{.touches = {"2024-02-20T08:00:00Z", "2024-03-01T09:59:59Z"}},
       "2024-03-07",
       "waiting follow_up 2024-03-08 0 -"},
      {{.touches = {"2024-03-01T10:00:00Z", "2024-03-01T10:00:00Z"}},
       "2024-03-01",
       "cold follow_up - 2 2024-03-01T10:00:00Z"},
      // Stage and touch days are UTC days, whatever offset the time had.
      {{.status_at = "2024-03-01T23:30:00-02:00"},
       "2024-03-08",
       "waiting follow_up 2024-03-09 0 -"},
      {{.touches = {"2024-03-09T23:30:00-02:00"}},
       "2024-03-16",
       "waiting follow_up 2024-03-17 1 2024-03-10T01:30:00Z"},
      // A company's answer: an urgent reply at once, then nudges every three
      // days.
      {{.status = Responded}, "2024-03-01", "urgent reply 2024-03-02 0 -"},
      {{.status = Assessment}, "2024-04-30", "urgent reply 2024-03-02 0 -"},
      {{.status = Responded, .touches = {"2024-03-05T12:00:00Z"}},
       "2024-03-07",
       "waiting follow_up 2024-03-08 1 2024-03-05T12:00:00Z"},
      {{.status = Assessment, .touches = {"2024-03-05T12:00:00Z"}},
       "2024-03-08",
       "due follow_up 2024-03-08 1 2024-03-05T12:00:00Z"},
      // An interview: a thank-you note the next day, then nudges.
      {{.status = Interview}, "2024-03-01", "waiting thank_you 2024-03-02 0 -"},
      {{.status = Interview}, "2024-03-02", "due thank_you 2024-03-02 0 -"},
      {{.status = Interview, .touches = {"2024-03-04T12:00:00Z"}},
       "2024-03-06",
       "waiting follow_up 2024-03-07 1 2024-03-04T12:00:00Z"},
      // The off switch keeps the action and the touches but drops the day,
      // and overrides a snooze.
      {{.touches = {"2024-03-09T08:00:00Z"}, .off = true},
       "2024-03-20",
       "off follow_up - 1 2024-03-09T08:00:00Z"},
      {{.status = Responded, .snoozed_until = "2024-03-10", .off = true},
       "2024-03-02",
       "off reply - 0 -"},
      // A snooze day replaces the due day, lifting cold and urgent states;
      // one in the past makes the application due.
      {{.touches = {"2024-03-09T08:00:00Z", "2024-03-16T08:00:00Z"}, .snoozed_until = "2024-04-01"},
       "2024-03-31",
       "waiting follow_up 2024-04-01 2 2024-03-16T08:00:00Z"},
      {{.touches = {"2024-03-09T08:00:00Z", "2024-03-16T08:00:00Z"}, .snoozed_until = "2024-04-01"},
       "2024-04-01",
       "due follow_up 2024-04-01 2 2024-03-16T08:00:00Z"},
      {{.status = Responded, .snoozed_until = "2024-03-05"},
       "2024-03-02",
       "waiting reply 2024-03-05 0 -"},
      {{.snoozed_until = "2024-03-03"}, "2024-03-04", "due follow_up 2024-03-03 0 -"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(followup_state(tracked(c.job), Cadence{}, day(c.today))), c.expected)
        << "status " << static_cast<int>(c.job.status) << " at " << c.job.status_at << ", today "
        << c.today;
  }
}

TEST(FollowUpState, OnlyOpenApplicationsHaveAState) {
  using enum Status;
  for (const Status status : {New, Saved, Evaluated, Offer, Hired, Rejected, Discarded, Skip}) {
    const Job job{
        .status = status, .touches = {"2024-03-02T08:00:00Z"}, .snoozed_until = "2024-03-03"};
    EXPECT_EQ(describe(followup_state(tracked(job), Cadence{}, day("2024-03-08"))), "none")
        << static_cast<int>(status);
  }
}

TEST(FollowUpState, FollowsTheCadenceItIsGiven) {
  const Cadence cadence{.applied_first = 3,
                        .applied_subsequent = 10,
                        .applied_max = Usize{1},
                        .responded_initial = 2,
                        .responded_subsequent = 5,
                        .interview_thankyou = 4};
  const Date today = day("2024-03-02");
  EXPECT_EQ(describe(followup_state(tracked({}), cadence, today)),
            "waiting follow_up 2024-03-04 0 -");
  EXPECT_EQ(
      describe(followup_state(tracked({.touches = {"2024-03-01T12:00:00Z"}}), cadence, today)),
      "cold follow_up - 1 2024-03-01T12:00:00Z");
  EXPECT_EQ(describe(followup_state(tracked({.status = Status::Responded}), cadence, today)),
            "urgent reply 2024-03-03 0 -");
  EXPECT_EQ(describe(followup_state(
                tracked({.status = Status::Interview, .touches = {"2024-03-01T12:00:00Z"}}),
                cadence, today)),
            "waiting follow_up 2024-03-06 1 2024-03-01T12:00:00Z");
  EXPECT_EQ(describe(followup_state(tracked({.status = Status::Interview}), cadence, today)),
            "waiting thank_you 2024-03-05 0 -");
}

TEST(ClampCadence, KeepsDayCountsWithin1To60AndTouchesWithin1To5) {
  EXPECT_EQ(clamp_cadence(Cadence{}), Cadence{});
  const Cadence low{.applied_first = 0,
                    .applied_subsequent = -5,
                    .applied_max = Usize{0},
                    .responded_initial = INT64_MIN,
                    .responded_subsequent = 1,
                    .interview_thankyou = 60};
  EXPECT_EQ(clamp_cadence(low), (Cadence{.applied_first = 1,
                                         .applied_subsequent = 1,
                                         .applied_max = Usize{1},
                                         .responded_initial = 1,
                                         .responded_subsequent = 1,
                                         .interview_thankyou = 60}));
  const Cadence high{.applied_first = 90,
                     .applied_subsequent = 61,
                     .applied_max = Usize{9},
                     .responded_initial = INT64_MAX,
                     .responded_subsequent = 100,
                     .interview_thankyou = 59};
  EXPECT_EQ(clamp_cadence(high), (Cadence{.applied_first = 60,
                                          .applied_subsequent = 60,
                                          .applied_max = Usize{5},
                                          .responded_initial = 60,
                                          .responded_subsequent = 60,
                                          .interview_thankyou = 59}));
  EXPECT_EQ(clamp_cadence(Cadence{.applied_max = Usize{UINT64_MAX}}).applied_max.value, 5u);
}

}  // namespace
}  // namespace marrowin
