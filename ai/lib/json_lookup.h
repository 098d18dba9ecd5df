// Look-ups into a provider's reply that never throw: a path of object keys
// leads to a member or to nothing, whatever the shape of the reply.
//
//   text_at(reply, {"stop_details", "explanation"});  // a text, or none
//   token_count_at(reply, {"usage", "input_tokens"});  // 0 unless an integer
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/json/value_fwd.h"

namespace marrowin {

using JsonPath = std::initializer_list<std::string_view>;

// The member at the path, or null when some step finds nothing.
const JsonValue* find_at(const JsonValue& value, JsonPath path);

// The text at the path, when there is one.
std::optional<std::string_view> text_at(const JsonValue& value, JsonPath path);

// The integer at the path; 0 when it is missing, has a fraction or does not
// fit a signed 64-bit integer.
std::int64_t token_count_at(const JsonValue& value, JsonPath path);

}  // namespace marrowin
