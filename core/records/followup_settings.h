// The user's follow-up rules: how many days pass before each kind of
// follow-up falls due, how many follow-ups an unanswered application gets,
// and whether due follow-ups raise desktop notifications.
//
// Both records have struct defaults: every key may be absent, and the array
// form may stop early, the rest taking the defaults below. The readers check
// only the JSON types (a day count of 0 or less reads as it is); saving
// bounds the values first. The settings are stored as JSON text under the
// setting "follow_up_settings":
//
//   to_json_text(FollowUpSettings{});
//   // {"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":2,
//   //  "responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true}
//   auto stored = read_text<FollowUpSettings>(text);
//   auto sent = take_arg<FollowUpSettings>(args, "settings", "save_followup_settings");
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

// Whole days, except `applied_max`, a count.
struct Cadence {
  // From the application to the first follow-up.
  std::int64_t applied_first = 7;
  // Between later follow-ups of an application.
  std::int64_t applied_subsequent = 7;
  // Follow-ups after which an application counts as cold.
  Usize applied_max{2};
  // From the company's response to the reply.
  std::int64_t responded_initial = 1;
  // Between later replies.
  std::int64_t responded_subsequent = 3;
  // From an interview to the thank-you note.
  std::int64_t interview_thankyou = 1;

  bool operator==(const Cadence&) const = default;
};

template <>
struct RecordOf<Cadence> {
  static constexpr std::string_view name = "Cadence";
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("applied_first", &Cadence::applied_first),
                 field("applied_subsequent", &Cadence::applied_subsequent),
                 field("applied_max", &Cadence::applied_max),
                 field("responded_initial", &Cadence::responded_initial),
                 field("responded_subsequent", &Cadence::responded_subsequent),
                 field("interview_thankyou", &Cadence::interview_thankyou)};
};

struct FollowUpSettings {
  Cadence cadence;
  // Whether the reminder raises desktop notifications for due follow-ups.
  bool notify = true;

  bool operator==(const FollowUpSettings&) const = default;
};

template <>
struct RecordOf<FollowUpSettings> {
  static constexpr std::string_view name = "FollowUpSettings";
  static constexpr bool struct_default = true;
  static constexpr auto fields = std::tuple{field("cadence", &FollowUpSettings::cadence),
                                            field("notify", &FollowUpSettings::notify)};
};

// Its JSON code is compiled once, in followup_settings.cpp.
MARROWIN_EXTERN_JSON_CODE(FollowUpSettings);

}  // namespace marrowin
