// The user's follow-up rules: how many days pass before each kind of
// follow-up falls due (`Cadence`) and whether due follow-ups raise desktop
// notifications (`FollowUpSettings`). Both read every absent key as the
// default settings' value, so `{}` and `[]` read as the defaults:
//
//   to_json_text(FollowUpSettings{})
//   // {"cadence":{"applied_first":7,...,"interview_thankyou":1},"notify":true}
#pragma once

#include <cstdint>

#include "core/records/record.h"

namespace marrowin {

struct Cadence {
  std::int64_t applied_first = 7;
  std::int64_t applied_subsequent = 7;
  Usize applied_max{2};
  std::int64_t responded_initial = 1;
  std::int64_t responded_subsequent = 3;
  std::int64_t interview_thankyou = 1;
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
  bool notify = true;
};

template <>
struct RecordOf<FollowUpSettings> {
  static constexpr std::string_view name = "FollowUpSettings";
  static constexpr bool struct_default = true;
  static constexpr auto fields = std::tuple{field("cadence", &FollowUpSettings::cadence),
                                            field("notify", &FollowUpSettings::notify)};
};

}  // namespace marrowin
