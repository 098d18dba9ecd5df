// The Unicode operations that need ICU's tables: full case mapping,
// normalization, character properties and scripts, international domain
// names and legacy charsets.
//
// Text comes in as UTF-8; an ill-formed sequence reads as U+FFFD, as ICU
// reads it.
//
//   full_lowercase("STRASSE Ä");     // "strasse ä"
//   nfkd_normalized("ﬁ");            // "fi"
//   uts46_to_ascii("bücher.example") // "xn--bcher-kva.example"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

// Case mapping in the root locale; one character may become several.
std::string full_lowercase(std::string_view text);
std::string full_uppercase(std::string_view text);

// The text in normalization form C, or KD (compatibility decomposition).
std::string nfc_normalized(std::string_view text);
std::string nfkd_normalized(std::string_view text);

// The Alphabetic property.
bool is_alphabetic(char32_t c);
// The general category Number (Nd, Nl, No).
bool is_numeric(char32_t c);
// Whether the character's script is known and is none of Latin, Common and
// Inherited.
bool has_non_latin_script(char32_t c);

// A domain mapped to ASCII by UTS #46 as browsers do (nontransitional, with
// the bidi and joiner checks, without the STD3 and hyphen rules and DNS
// lengths); none when the domain is invalid.
std::optional<std::string> uts46_to_ascii(std::string_view domain);

// Bytes in the named charset as well-formed UTF-8, unmappable bytes as
// U+FFFD; none when the charset is unknown.
std::optional<std::string> decode_charset(std::string_view charset, std::string_view bytes);

}  // namespace marrowin
