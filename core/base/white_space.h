// Trimming by the Unicode White_Space property, on UTF-8 text:
//
//   trim_white_space("\u00a0 data\t") -> "data"
//
// Bytes that are not valid UTF-8 are never white space, so trimming stops at
// them.
#pragma once

#include <string_view>

namespace marrowin {

bool is_white_space(char32_t c);

std::string_view trim_white_space(std::string_view text);

}  // namespace marrowin
