#include "apps/desktop/src/followup_cmds/followup_reminder.h"

#include <spdlog/spdlog.h>

#include <array>
#include <string_view>

#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/followup_cmds/followup_list.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/db/followups.h"
#include "core/run/stop.h"

namespace marrowin {
namespace {

constexpr std::size_t kNamedCompanies = 3;

// Indexed by Action.
constexpr std::array<std::string_view, 3> kActionLabels{"Follow up", "Reply",
                                                        "Send a thank-you note"};
static_assert(kActionLabels.size() == EnumOf<Action>::names.size());

bool is_pressing(Urgency urgency) {
  return urgency == Urgency::Urgent || urgency == Urgency::Due;
}

bool announced_on(const NotifiedDays& notified, std::int64_t job_id, Date today) {
  const auto found = notified.find(job_id);
  return found != notified.end() && found->second == today;
}

std::string first_three_companies(std::span<const FollowUpEntry> entries) {
  std::string named;
  for (std::size_t i = 0; i < std::min(entries.size(), kNamedCompanies); ++i) {
    if (i > 0)
      named += ", ";
    named += entries[i].company;
  }
  return named;
}

}  // namespace

std::vector<FollowUpEntry> select_unnotified_due(const std::vector<FollowUpEntry>& entries,
                                                 const NotifiedDays& notified, Date today) {
  std::vector<FollowUpEntry> selected;
  for (const FollowUpEntry& entry : entries) {
    if (is_pressing(entry.item.urgency) && !announced_on(notified, entry.job_id, today))
      selected.push_back(entry);
  }
  return selected;
}

FollowUpNotification compose_followup_notification(std::span<const FollowUpEntry> selected) {
  if (selected.size() == 1) {
    const FollowUpEntry& only = selected.front();
    return {std::string(kActionLabels[static_cast<std::size_t>(only.item.action)]) + " at " +
                only.company,
            only.title};
  }
  std::string body = first_three_companies(selected);
  if (selected.size() > kNamedCompanies)
    body += " and " + std::to_string(selected.size() - kNamedCompanies) + " more";
  return {std::to_string(selected.size()) + " follow-ups due", std::move(body)};
}

Result<void, std::string> check_due_followups(const DbPool& pool, const LocalCalendar& calendar,
                                              Notifier& notifier) {
  const FollowUpSettings settings = load_followup_settings(pool);
  if (!settings.notify)
    return {};
  // One day serves both the selection and the marking, even across midnight.
  const Date today = calendar.today();
  const NotifiedDays notified = index_due_followups(TRY(answer_db(due_followup_rows(pool))));
  const auto entries = TRY(due_followups(pool, settings, calendar));
  const auto selected = select_unnotified_due(entries, notified, today);
  if (selected.empty())
    return {};
  const FollowUpNotification notification = compose_followup_notification(selected);
  TRY(notifier.show(notification.title, notification.body));
  // Each job is marked on its own: those marked before a failure stay
  // announced, the rest are announced again by the next check.
  for (const FollowUpEntry& entry : selected)
    TRY(answer_db(mark_notified(pool, today, entry.job_id)));
  return {};
}

void run_followup_reminder(const DbPool& pool, const LocalCalendar& calendar, Notifier& notifier,
                           const ReminderWait& wait) {
  if (!wait(kFirstFollowUpCheckDelay))
    return;
  do {
    auto checked = check_due_followups(pool, calendar, notifier);
    if (!checked)
      spdlog::warn("follow-up notification check failed: {}", checked.error());
  } while (wait(kFollowUpCheckInterval));
}

FollowUpReminder::FollowUpReminder(DbPool pool, LocalCalendar calendar,
                                   std::unique_ptr<Notifier> notifier)
    : notifier_(std::move(notifier)),
      thread_([this, pool = std::move(pool),
               calendar = std::move(calendar)](const std::stop_token& stop) {
        run_followup_reminder(pool, calendar, *notifier_, [&stop](std::chrono::seconds delay) {
          return sleep_unless_stopped(delay, stop);
        });
      }) {}

std::unique_ptr<FollowUpReminder> start_followup_reminder(const AppState& state) {
  return std::make_unique<FollowUpReminder>(state.db, state.calendar, make_desktop_notifier());
}

}  // namespace marrowin
