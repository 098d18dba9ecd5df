// Profile extraction: the prompt that turns an imported resume's plain text
// into a candidate profile, and the schema of the answer. The schema has no
// "preferences", so a profile read from the answer keeps the empty ones.
//
//   Prompt prompt = profile_extraction_prompt(resume_text);
//   JsonValue schema = profile_schema();
//   AiRequest request{.system = prompt.system, .user = prompt.user,
//                     .schema_name = kProfileSchemaName, .schema = schema,
//                     .max_tokens = kProfileExtractionMaxTokens};
#pragma once

#include <cstdint>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"

namespace marrowin {

inline constexpr std::string_view kProfileSchemaName = "candidate_profile";
inline constexpr std::uint32_t kProfileExtractionMaxTokens = 16000;

Prompt profile_extraction_prompt(std::string_view resume_text);

// A new value on each call.
JsonValue profile_schema();

}  // namespace marrowin
