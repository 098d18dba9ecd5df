// JSON text to an in-memory value, through the strict pull reader.
//
// A key that the text repeats keeps its last value. The reader's nesting
// limit holds; building never recurses.
#pragma once

#include <string_view>

#include "core/json/reader.h"
#include "core/json/value.h"

namespace marrowin {

// Reads the value at the reader's position.
JsonResult<JsonValue> read_json_value(JsonReader& reader);

// The whole text must be one value, white space around it allowed.
JsonResult<JsonValue> parse_json(std::string_view text);

}  // namespace marrowin
