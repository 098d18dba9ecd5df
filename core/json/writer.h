// The compact JSON writer: appends JSON text to one growing buffer.
//
// No whitespace is written anywhere. Strings escape only what JSON needs
// (quotation mark, backslash, control characters); the solidus, U+007F and
// every non-ASCII character pass unchanged as UTF-8. Objects of an in-memory
// value are written in the value's own key order (ascending bytes).
//
//   std::string out;
//   append_json_string(out, "a \"b\"");   // "a \"b\""
//   append_json_value(out, value);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/value_fwd.h"

namespace marrowin {

void append_json_string(std::string& out, std::string_view text);
void append_json_i64(std::string& out, std::int64_t value);
void append_json_u64(std::string& out, std::uint64_t value);
// Writes the whole value; a float that is not finite becomes null.
void append_json_value(std::string& out, const JsonValue& value);

std::string json_text(const JsonValue& value);

}  // namespace marrowin
