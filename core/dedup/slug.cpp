/*
 * Turns free text into the short ASCII pieces of a de-duplication key, and detects when a slug has
 * lost letters that the key must make up for. Slugging and that detection walk the same
 * compatibility decomposition, so they judge the same code points.
 */
#include "core/dedup/slug.h"

#include "core/base/ascii.h"
#include "core/base/digest.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

template <class Visit>
void for_each_code_point(std::string_view text, Visit visit) {
  // Each step advances by the decoded length, so the loop ends only if that length is never zero.
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = utf8_char_at(text, i);
    visit(c.code_point);
    i += c.length;
  }
}

bool is_non_latin_letter(char32_t c) {
  return c > 0xA9 && is_alphabetic(c) && has_non_latin_script(c);
}

}  // namespace

std::string slugify(std::string_view text) {
  std::string slug;
  bool separated = false;
  for_each_code_point(nfkd_normalized(text), [&](char32_t c) {
    if (c > 0x7F)
      return;  // combining marks and other scripts join their neighbours
    const char ascii = to_ascii_lower(static_cast<char>(c));
    if (!is_ascii_alphanumeric(ascii)) {
      separated = true;
      return;
    }
    // The hyphen waits for the next kept character, so none leads, trails or doubles: " a & b!"
    // gives "a-b".
    if (separated && !slug.empty())
      slug += '-';
    separated = false;
    slug += ascii;
  });
  return slug;
}

std::string truncate_slug(std::string_view slug, std::size_t cap) {
  if (slug.size() <= cap)
    return std::string(slug);
  std::string_view kept = slug.substr(0, cap);
  // A cut just after a hyphen would otherwise double it: "ab-cd" with a cap of 3 keeps "ab", then
  // gains "-" and the hash.
  while (!kept.empty() && kept.back() == '-')
    kept.remove_suffix(1);
  return std::string(kept) + "-" + short_hash(slug);
}

std::string short_hash(std::string_view text) {
  const Sha1Digest digest = sha1_digest(text);
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string hash;
  for (int i = 0; i < 3; ++i) {
    hash += kHexDigits[digest[i] >> 4];
    hash += kHexDigits[digest[i] & 0xF];
  }
  return hash;
}

std::string folded_name(std::string_view name) {
  // Composing last gives composed and decomposed spellings the same bytes before they are hashed.
  return nfc_normalized(full_lowercase(trim_white_space(name)));
}

bool has_non_latin_letters(std::string_view text) {
  bool found = false;
  for_each_code_point(nfkd_normalized(text),
                      [&](char32_t c) { found = found || is_non_latin_letter(c); });
  return found;
}

}  // namespace marrowin
