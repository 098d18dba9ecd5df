// The third cover-letter pass: the writer gets its draft back with the
// review and writes the letter again in full, listing what it changed and
// which review points it declined. The reply reads as a Draft with its
// changes and declined lists filled.
//
//   Prompt prompt = revise_prompt(profile, job, evaluation_payload, draft, review);
//   JsonValue schema = revision_schema();
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"
#include "core/records/job.h"
#include "core/records/letter_pipeline.h"
#include "core/records/profile.h"

namespace marrowin {

inline constexpr std::string_view kRevisionSchemaName = "cover_letter_revision";
inline constexpr std::uint32_t kRevisionMaxTokens = 16000;

Prompt revise_prompt(const Profile& profile, const JobRecord& job,
                     const std::optional<JsonValue>& evaluation, const Draft& draft,
                     const Review& review);

JsonValue revision_schema();

}  // namespace marrowin
