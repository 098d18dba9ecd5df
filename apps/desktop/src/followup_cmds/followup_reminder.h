// The follow-up reminder: a background loop that raises one desktop
// notification when follow-ups fall due, naming each job at most once per
// local day. What was announced lives only in each job's
// `follow_up_notified` day, so nothing is kept between checks.
//
// The window and the loopback server start it once the application state
// exists; `marrowin call` never does, since it runs one command and exits:
//
//   auto reminder = start_followup_reminder(state);  // stops when destroyed
//
// Its parts are separate so tests drive them with a fixed calendar, a fake
// notifier and waits that return at once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "apps/desktop/src/platform/notifier.h"
#include "core/base/local_calendar.h"
#include "core/base/result.h"
#include "core/db/pool.h"
#include "core/records/followup.h"

namespace marrowin {

struct AppState;

inline constexpr std::chrono::seconds kFirstFollowUpCheckDelay{20};
inline constexpr std::chrono::seconds kFollowUpCheckInterval{1800};

// The entries that are urgent or due and whose job was not yet announced
// today (a job missing from `notified` counts as never announced), in list
// order.
std::vector<FollowUpEntry> select_unnotified_due(const std::vector<FollowUpEntry>& entries,
                                                 const NotifiedDays& notified, Date today);

struct FollowUpNotification {
  std::string title;
  std::string body;
};

// One job: "{action label} at {company}" over the job title. Several: "{n}
// follow-ups due" over the first three companies, then " and {n - 3} more"
// when there are more than three.
FollowUpNotification compose_followup_notification(std::span<const FollowUpEntry> selected);

// One check: when notifications are on, shows one notification for the
// newly due jobs and marks each of them as announced today. A failure is
// its text; nothing is marked when showing fails.
Result<void, std::string> check_due_followups(const DbPool& pool, const LocalCalendar& calendar,
                                              Notifier& notifier);

// Waits for the delay; false when the reminder is being stopped instead.
using ReminderWait = std::function<bool(std::chrono::seconds)>;

// The first check after 20 seconds, then one every 30 minutes, until a wait
// answers false. A failed check is logged as a warning and the loop goes on.
void run_followup_reminder(const DbPool& pool, const LocalCalendar& calendar, Notifier& notifier,
                           const ReminderWait& wait);

// The loop on a thread of its own. Destroying it ends the current wait at
// once and joins the thread; a check in progress finishes first.
class FollowUpReminder {
 public:
  FollowUpReminder(DbPool pool, LocalCalendar calendar, std::unique_ptr<Notifier> notifier);

 private:
  std::unique_ptr<Notifier> notifier_;
  // Last: stopped and joined before the notifier goes.
  std::jthread thread_;
};

// The reminder of the desktop session, with libnotify notifications.
std::unique_ptr<FollowUpReminder> start_followup_reminder(const AppState& state);

}  // namespace marrowin
