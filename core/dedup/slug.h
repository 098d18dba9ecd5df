// The ASCII pieces a de-duplication key is built from.
//
// A slug keeps only the ASCII letters and digits of a text's compatibility
// decomposition, lower-cased, with runs joined by single "-"; letters that
// decompose to no ASCII vanish without separating their neighbours. Long slugs
// are cut and tagged with a short hash of the whole slug, so that two long
// texts sharing their beginning still differ.
//
//   slugify("Société Générale, Inc.")   // "societe-generale-inc"
//   truncate_slug("abcdef", 4)           // "abcd-" + short_hash("abcdef")
//   short_hash("abc")                    // "a9993e"
//   has_non_latin_letters("Яндекс")      // true
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marrowin {

std::string slugify(std::string_view text);

// The slug itself when it has at most `cap` characters; otherwise its first
// `cap` characters without a trailing "-", then "-" and the short hash of the
// whole slug.
std::string truncate_slug(std::string_view slug, std::size_t cap);

// The first six lower-case hexadecimal digits of the SHA-1 of the text.
std::string short_hash(std::string_view text);

// A name as one spelling: trimmed of white space, fully lower-cased (a final
// capital sigma becomes the final small sigma) and composed (NFC).
std::string folded_name(std::string_view name);

// Whether the text's compatibility decomposition holds an alphabetic
// character above U+00A9 whose script is neither Latin, Common nor Inherited.
// Such letters vanish from a slug, so a slug alone would not tell such names
// apart.
bool has_non_latin_letters(std::string_view text);

}  // namespace marrowin
