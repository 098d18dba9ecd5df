// The first cover-letter pass: the prompt that asks for a complete letter
// and for every requirement of the posting with how the letter meets it, and
// the schema of that reply, which reads as a Draft.
//
// `letter_properties` is the reply's property map, which the revision pass
// extends; `object_schema` closes a property map into an object schema whose
// "required" list names every property in ascending byte order.
//
//   Prompt prompt = draft_prompt(profile, job, evaluation_payload);
//   JsonValue schema = draft_schema();
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"
#include "core/records/job.h"
#include "core/records/profile.h"

namespace marrowin {

inline constexpr std::string_view kDraftSchemaName = "cover_letter";
inline constexpr std::uint32_t kDraftMaxTokens = 16000;

Prompt draft_prompt(const Profile& profile, const JobRecord& job,
                    const std::optional<JsonValue>& evaluation);

JsonValue draft_schema();

JsonValue letter_properties();

JsonValue object_schema(JsonValue properties);

}  // namespace marrowin
