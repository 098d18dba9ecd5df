// The second cover-letter pass: an independent review of the first draft as
// a hiring manager would read it, against the profile and the posting but
// without the earlier fit evaluation. The reply reads as a Review.
//
//   Prompt prompt = review_prompt(profile, job, draft);
//   JsonValue schema = review_schema();
#pragma once

#include <cstdint>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"
#include "core/records/job.h"
#include "core/records/letter_pipeline.h"
#include "core/records/profile.h"

namespace marrowin {

inline constexpr std::string_view kReviewSchemaName = "cover_letter_review";
inline constexpr std::uint32_t kReviewMaxTokens = 16000;

Prompt review_prompt(const Profile& profile, const JobRecord& job, const Draft& draft);

JsonValue review_schema();

}  // namespace marrowin
