// Small helpers for UTF-8 text that arrives from outside: making it well
// formed, and trimming Unicode white space.
//
//   to_well_formed_utf8("a\xff b");      // "a\uFFFD b"
//   trim_white_space("\u00a0 job \n");   // "job"
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

// Replaces every ill-formed byte sequence with U+FFFD, one replacement per
// maximal subpart, as the Encoding Standard's UTF-8 decoder does. Well-formed
// text comes back unchanged.
std::string to_well_formed_utf8(std::string_view bytes);

// The text without the characters of the Unicode White_Space property at
// either end. Ill-formed bytes count as text, never as white space.
std::string_view trim_white_space(std::string_view text);

}  // namespace marrowin
