// The follow-ups of open applications (jobs whose status is applied,
// responded, assessment or interview): what the user has logged, and what the
// program suggests doing next.
//
// `FollowUpTouch` is one logged follow-up. `FollowUpItem` is the reminder
// state of one application, which the follow-up rules compute; its keys are
// written into the object of the `FollowUpEntry` that holds it, so an entry
// is one flat object of fourteen keys. `FollowUpBoard` is the whole list with
// the settings in force and the day it was computed for:
//
//   sort_followup_entries(board.items);
//   std::string result = to_json_text(board);
//
// `TrackedJob` is an open application as the data store gives it to the
// follow-up rules and the notifier; it is never written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/time.h"
#include "core/records/followup_settings.h"
#include "core/records/job.h"
#include "core/records/record.h"

namespace marrowin {

struct FollowUpTouch {
  std::int64_t id = 0;
  std::int64_t job_id = 0;
  std::string kind;     // the name of an Action: "follow_up", "reply" or "thank_you"
  std::string channel;  // "email", "linkedin", "phone" or "other"
  std::string note;
  Timestamp at;
};

template <>
struct RecordOf<FollowUpTouch> {
  static constexpr std::string_view name = "FollowUpTouch";
  static constexpr auto fields =
      std::tuple{field("id", &FollowUpTouch::id),     field("job_id", &FollowUpTouch::job_id),
                 field("kind", &FollowUpTouch::kind), field("channel", &FollowUpTouch::channel),
                 field("note", &FollowUpTouch::note), field("at", &FollowUpTouch::at)};
};

// Declared from the most pressing to the least: the follow-up list is sorted
// in this order.
enum class Urgency { Urgent, Due, Waiting, Cold, Off };

template <>
struct EnumOf<Urgency> {
  static constexpr std::array<std::string_view, 5> names{"urgent", "due", "waiting", "cold", "off"};
};

enum class Action { FollowUp, Reply, ThankYou };

template <>
struct EnumOf<Action> {
  static constexpr std::array<std::string_view, 3> names{"follow_up", "reply", "thank_you"};
};

struct FollowUpItem {
  Urgency urgency = Urgency::Waiting;
  Action action = Action::FollowUp;
  std::optional<Date> next_on;  // none when "cold" or "off"
  std::uint64_t touches = 0;    // logged since the job entered its status
  std::optional<Timestamp> last_touch;
};

template <>
struct RecordOf<FollowUpItem> {
  static constexpr std::string_view name = "FollowUpItem";
  static constexpr auto fields =
      std::tuple{field("urgency", &FollowUpItem::urgency), field("action", &FollowUpItem::action),
                 field("next_on", &FollowUpItem::next_on), field("touches", &FollowUpItem::touches),
                 field("last_touch", &FollowUpItem::last_touch)};
};

struct FollowUpEntry {
  std::int64_t job_id = 0;
  std::string company;
  std::string title;
  std::string location;
  std::string url;
  Status status = Status::Applied;
  // Text, not a time field: the instant with the offset "+00:00".
  std::string status_at;
  std::int64_t days_in_status = 0;
  bool snoozed = false;
  FollowUpItem item;
};

template <>
struct RecordOf<FollowUpEntry> {
  static constexpr std::string_view name = "FollowUpEntry";
  static constexpr auto fields = std::tuple{field("job_id", &FollowUpEntry::job_id),
                                            field("company", &FollowUpEntry::company),
                                            field("title", &FollowUpEntry::title),
                                            field("location", &FollowUpEntry::location),
                                            field("url", &FollowUpEntry::url),
                                            field("status", &FollowUpEntry::status),
                                            field("status_at", &FollowUpEntry::status_at),
                                            field("days_in_status", &FollowUpEntry::days_in_status),
                                            field("snoozed", &FollowUpEntry::snoozed),
                                            inline_fields(&FollowUpEntry::item)};
};

struct FollowUpBoard {
  std::vector<FollowUpEntry> items;
  FollowUpSettings settings;
  Date today{};
};

template <>
struct RecordOf<FollowUpBoard> {
  static constexpr std::string_view name = "FollowUpBoard";
  static constexpr auto fields =
      std::tuple{field("items", &FollowUpBoard::items), field("settings", &FollowUpBoard::settings),
                 field("today", &FollowUpBoard::today)};
};

// Most pressing urgency first; within one urgency an entry without a day
// before those with one, then earlier days first. Entries that compare equal
// keep their given order.
void sort_followup_entries(std::vector<FollowUpEntry>& entries);

// One open application, in the order the data store gives them (by the time
// the job entered its status).
struct TrackedJob {
  std::int64_t id = 0;
  std::string company;
  std::string title;
  std::string location;
  std::string url;
  Status status = Status::Applied;
  Timestamp status_at;
  std::vector<Timestamp> touch_times;
  std::optional<Date> snoozed_until;
  std::optional<Date> last_notified_on;
  bool followups_off = false;
};

// The day each job's follow-ups were last notified, none when never.
using NotifiedDays = std::unordered_map<std::int64_t, std::optional<Date>>;

NotifiedDays index_due_followups(const std::vector<TrackedJob>& jobs);

}  // namespace marrowin
