// Unicode-aware text steps that the document checks share: white-space
// folding, the lower-cased and folded form they compare, and the
// letter-or-digit test of whole-word matching.
//
//   fold_white_space("  Ada\n  Lovelace ");   // "Ada Lovelace"
//   normalized_text(" Senior  ENGINEER ");    // "senior engineer"
//   is_letter_or_digit_before("año", 3);      // true: the "ñ" ends at byte 3
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marrowin {

// The text split on Unicode white space, empty pieces dropped, joined by one
// space.
std::string fold_white_space(std::string_view text);

// Lower-cased, split on white space and joined by single spaces: the form in
// which the document checks compare names, titles, dates and skills.
std::string normalized_text(std::string_view text);

// Whether the character that ends just before byte `offset` (or starts at
// it) is a letter or digit: ASCII ones and every Unicode alphabetic or
// numeric character. Nothing there (the text's edge) is not one.
bool is_letter_or_digit_before(std::string_view text, std::size_t offset);
bool is_letter_or_digit_at(std::string_view text, std::size_t offset);

}  // namespace marrowin
