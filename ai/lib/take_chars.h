// The first characters of a text, counted as Unicode scalar values so that a
// cut never splits a UTF-8 sequence.
//
//   take_chars("héllo", 2);  // "hé"
#pragma once

#include <cstddef>
#include <string_view>

namespace marrowin {

// `text` must be well-formed UTF-8; the whole text when it is shorter.
std::string_view take_chars(std::string_view text, std::size_t count);

}  // namespace marrowin
