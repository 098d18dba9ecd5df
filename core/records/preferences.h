// What the candidate looks for in a job: roles, places, remote work and
// relocation, a salary floor, work authorization, and the goals, energizers,
// drains and deal-breakers that the fit evaluation weighs.
//
// The record has a struct default: every key may be absent and takes the
// default below (empty lists and texts, false, no salary floor). Only
// `salary_floor` takes null; it accepts any JSON number and is written as a
// float (90000 as 90000.0), or null when absent or not finite.
//
//   Preferences wants;
//   wants.remote_ok = true;
//   to_json_text(wants);  // {"target_roles":[],...,"remote_ok":true,...}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/records/record.h"

namespace marrowin {

struct Preferences {
  std::vector<std::string> target_roles;
  std::vector<std::string> locations;
  bool remote_ok = false;
  bool relocation_ok = false;
  std::optional<double> salary_floor;
  std::string salary_currency;
  // Citizenships and permits as one free text, not a list.
  std::string work_authorization;
  bool needs_sponsorship = false;
  std::vector<std::string> career_goals;
  std::vector<std::string> energizing;
  std::vector<std::string> draining;
  std::vector<std::string> deal_breakers;

  // Lists compare in order, texts byte for byte, and the salary floor by
  // value, so 90000 and 90000.0 are the same floor.
  bool operator==(const Preferences&) const = default;
};

template <>
struct RecordOf<Preferences> {
  static constexpr std::string_view name = "Preferences";
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("target_roles", &Preferences::target_roles),
                 field("locations", &Preferences::locations),
                 field("remote_ok", &Preferences::remote_ok),
                 field("relocation_ok", &Preferences::relocation_ok),
                 field("salary_floor", &Preferences::salary_floor),
                 field("salary_currency", &Preferences::salary_currency),
                 field("work_authorization", &Preferences::work_authorization),
                 field("needs_sponsorship", &Preferences::needs_sponsorship),
                 field("career_goals", &Preferences::career_goals),
                 field("energizing", &Preferences::energizing),
                 field("draining", &Preferences::draining),
                 field("deal_breakers", &Preferences::deal_breakers)};
};

}  // namespace marrowin
