// Resume tailoring: the prompt that asks the model for a plan to select,
// order and reword the candidate's own bullets for one posting, and the
// schema of that plan, which reads as a TailorPlan.
//
// The plan names roles and bullets by position, so the prompt shows each
// position beside its text:
//
//   role_index 0: Engineer at Acme (2020 – 2023)
//     source_index 0: Cut build times by 40%
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"
#include "core/records/job.h"
#include "core/records/profile.h"

namespace marrowin {

inline constexpr std::string_view kTailoringSchemaName = "resume_tailoring";
inline constexpr std::uint32_t kTailoringMaxTokens = 16000;

// The name, headline, summary, skills and the roles with their numbered
// highlights; every line ends with a line feed.
std::string indexed_profile_block(const Profile& profile);

// `keywords` are the posting's keywords from an earlier evaluation, possibly
// none.
Prompt tailoring_prompt(const Profile& profile, const JobRecord& job,
                        const std::vector<std::string>& keywords);

// A new value on each call.
JsonValue tailoring_schema();

}  // namespace marrowin
