// The fit evaluation: the prompt that asks the model to judge one posting
// against the candidate's profile, and the schema of its answer (three
// gates, four dimension scores, strengths, gaps, red flags, legitimacy and
// keywords), which reads as an Evaluation.
//
//   Prompt prompt = evaluation_prompt(profile, job);
//   JsonValue schema = evaluation_schema();
//   AiRequest request{.system = prompt.system, .user = prompt.user,
//                     .schema_name = kEvaluationSchemaName, .schema = schema,
//                     .max_tokens = kEvaluationMaxTokens};
#pragma once

#include <cstdint>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"
#include "core/records/job.h"
#include "core/records/profile.h"

namespace marrowin {

inline constexpr std::string_view kEvaluationSchemaName = "job_evaluation";
inline constexpr std::uint32_t kEvaluationMaxTokens = 16000;

Prompt evaluation_prompt(const Profile& profile, const JobRecord& job);

// A new value on each call.
JsonValue evaluation_schema();

}  // namespace marrowin
