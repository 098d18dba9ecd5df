// Unicode white space, as the job sources trim and split board texts,
// searches and posting text.
//
// White space is the set of characters with the Unicode White_Space property:
// tab to carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
//
//   trim_white_space("\u00a0 Berlin\n")       -> "Berlin"
//   split_white_space(" data  engineer ")    -> {"data", "engineer"}
#pragma once

#include <string_view>
#include <vector>

namespace marrowin {

bool is_white_space(char32_t c);

// A view into `text` without the white space at either end.
std::string_view trim_white_space(std::string_view text);

// The words of `text` between runs of white space, as views into it.
std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace marrowin
