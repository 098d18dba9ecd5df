// Trimming by the Unicode White_Space property (tab, line feed, no-break
// space, the em and en spaces, ideographic space, ...), on UTF-8 text.
#pragma once

#include <string_view>

namespace marrowin {

bool is_unicode_white_space(char32_t c);

// The text without the white space at both ends.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace marrowin
