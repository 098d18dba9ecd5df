// The AI's plan for tailoring the resume to one job, read from its answer and
// applied by the tailoring step. Every key is required. The indexes name a
// role of the profile and a highlight of that role by position; whether they
// point anywhere is the tailoring step's question, not the reader's.
//
//   TailorPlan plan = TRY(read_value<TailorPlan>(answer));
#pragma once

#include <string>
#include <vector>

#include "core/records/record.h"

namespace marrowin {

struct PlanBullet {
  Usize source_index;  // position among the role's highlights
  std::string text;    // the highlight unchanged or reworded
};

template <>
struct RecordOf<PlanBullet> {
  static constexpr std::string_view name = "PlanBullet";
  static constexpr auto fields = std::tuple{field("source_index", &PlanBullet::source_index),
                                            field("text", &PlanBullet::text)};
};

struct PlanRole {
  Usize role_index;                 // position in the profile's experience
  std::vector<PlanBullet> bullets;  // most relevant first
};

template <>
struct RecordOf<PlanRole> {
  static constexpr std::string_view name = "PlanRole";
  static constexpr auto fields =
      std::tuple{field("role_index", &PlanRole::role_index), field("bullets", &PlanRole::bullets)};
};

struct TailorPlan {
  std::string summary;  // blank keeps the base summary
  std::vector<PlanRole> roles;
  std::vector<std::string> skills;  // empty keeps the base skills
  std::string rationale;
};

template <>
struct RecordOf<TailorPlan> {
  static constexpr std::string_view name = "TailorPlan";
  static constexpr auto fields =
      std::tuple{field("summary", &TailorPlan::summary), field("roles", &TailorPlan::roles),
                 field("skills", &TailorPlan::skills), field("rationale", &TailorPlan::rationale)};
};

}  // namespace marrowin
