// The Unicode operations that need ICU's tables: full case mapping,
// normalization, character properties and scripts, international domain
// names and legacy charsets. ICU and its 30 MB of data are loaded with the
// first operation that needs them, from a module among the program's files
// (marrowin_unicode.so), so a run that needs none never maps them. ASCII
// needs no tables: case mapping, normalization and the properties of ASCII
// characters are answered here, with the results ICU gives.
//
// Text comes in as UTF-8; an ill-formed sequence reads as U+FFFD, as ICU
// reads it. A module that does not load is a broken installation: these
// operations have no failure to report, so the program stops with a message.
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

// What the module offers: the operations above for any text.
class UnicodeTables {
 public:
  virtual ~UnicodeTables() = default;
  virtual std::string full_lowercase(std::string_view text) = 0;
  virtual std::string full_uppercase(std::string_view text) = 0;
  virtual std::string nfc_normalized(std::string_view text) = 0;
  virtual std::string nfkd_normalized(std::string_view text) = 0;
  virtual bool is_alphabetic(char32_t c) = 0;
  virtual bool is_numeric(char32_t c) = 0;
  virtual bool has_non_latin_script(char32_t c) = 0;
  virtual std::optional<std::string> uts46_to_ascii(std::string_view domain) = 0;
  virtual std::optional<std::string> decode_charset(std::string_view charset,
                                                    std::string_view bytes) = 0;
};

// The module that holds ICU's tables, and its entry point, which answers a
// new UnicodeTables.
inline constexpr std::string_view kUnicodeModule = "marrowin_unicode.so";
inline constexpr const char* kUnicodeEntry = "marrowin_icu_tables";

// The module's tables, loaded with the first call. The operations above
// reach them only for what ASCII alone cannot answer; tests compare the two.
UnicodeTables& unicode_tables();

}  // namespace marrowin
