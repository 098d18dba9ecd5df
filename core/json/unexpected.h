// How error texts describe a JSON value that was not what a reader expected:
// the {kind} of "invalid type: {kind}, expected {expected}".
//
//   null, boolean `true`, integer `-5`, floating point `5.0`,
//   string "a \"b\"", sequence, map
//
// A long string is quoted in part (value_excerpt).
#pragma once

#include <string>
#include <string_view>

#include "core/json/number.h"
#include "core/json/value_fwd.h"

namespace marrowin {

// The part of an unexpected text that an error sentence quotes: its first
// hundred characters, then "…". A sentence that repeated a pasted or
// generated value of megabytes whole would bury what it says.
std::string value_excerpt(std::string_view text);

std::string describe_null();
std::string describe_bool(bool value);
std::string describe_number(const JsonNumber& number);
std::string describe_string(std::string_view text);
std::string describe_sequence();
std::string describe_map();
std::string describe_value(const JsonValue& value);

std::string invalid_type_message(std::string_view found, std::string_view expected);

}  // namespace marrowin
