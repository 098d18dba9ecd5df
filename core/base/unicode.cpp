#include "core/base/unicode.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/ascii.h"
#include "core/base/program_module.h"

namespace marrowin {
namespace {

bool is_ascii_character(char32_t c) {
  return c < 0x80;
}

}  // namespace

UnicodeTables& unicode_tables() {
  static ServiceOnFirstUse<UnicodeTables> module{kUnicodeModule, kUnicodeEntry};
  auto loaded = module.get();
  if (!loaded) {
    std::fprintf(stderr, "Marrowin cannot load its Unicode tables: %s\n", loaded.error().c_str());
    std::fflush(stderr);
    std::abort();
  }
  return **loaded;
}

// In the root locale ASCII letters map to their ASCII partners and nothing
// else of ASCII changes.
std::string full_lowercase(std::string_view text) {
  return is_ascii(text) ? ascii_lowercase(text) : unicode_tables().full_lowercase(text);
}

std::string full_uppercase(std::string_view text) {
  return is_ascii(text) ? ascii_uppercase(text) : unicode_tables().full_uppercase(text);
}

// Every normalization form leaves ASCII as it is.
std::string nfc_normalized(std::string_view text) {
  return is_ascii(text) ? std::string(text) : unicode_tables().nfc_normalized(text);
}

std::string nfkd_normalized(std::string_view text) {
  return is_ascii(text) ? std::string(text) : unicode_tables().nfkd_normalized(text);
}

// The alphabetic ASCII characters are the letters; the numeric ones, the
// digits; and every ASCII character has the Latin or the Common script.
bool is_alphabetic(char32_t c) {
  return is_ascii_character(c) ? is_ascii_alpha(static_cast<char>(c))
                               : unicode_tables().is_alphabetic(c);
}

bool is_numeric(char32_t c) {
  return is_ascii_character(c) ? is_ascii_digit(static_cast<char>(c))
                               : unicode_tables().is_numeric(c);
}

bool has_non_latin_script(char32_t c) {
  return !is_ascii_character(c) && unicode_tables().has_non_latin_script(c);
}

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
  return unicode_tables().uts46_to_ascii(domain);
}

std::optional<std::string> decode_charset(std::string_view charset, std::string_view bytes) {
  return unicode_tables().decode_charset(charset, bytes);
}

}  // namespace marrowin
