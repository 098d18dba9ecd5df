#include "core/dedup/slug.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include "core/base/ascii.h"
#include "core/base/digest.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The text in the given normalization form; unchanged only when ICU lacks its
// data, which ships with the library.
icu::UnicodeString normalized(icu::UnicodeString text,
                              const icu::Normalizer2* (*form)(UErrorCode&)) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = form(status);
  if (U_FAILURE(status))
    return text;
  icu::UnicodeString result = normalizer->normalize(text, status);
  return U_SUCCESS(status) ? result : text;
}

icu::UnicodeString compatibility_decomposition(std::string_view text) {
  return normalized(from_utf8(text), icu::Normalizer2::getNFKDInstance);
}

template <class Visit>
void for_each_code_point(const icu::UnicodeString& text, Visit visit) {
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
    visit(text.char32At(i));
}

bool is_non_latin_letter(UChar32 c) {
  if (c <= 0xA9 || !u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
    return false;
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &status);
  return U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
         script != USCRIPT_INHERITED;
}

}  // namespace

std::string slugify(std::string_view text) {
  std::string slug;
  bool separated = false;
  for_each_code_point(compatibility_decomposition(text), [&](UChar32 c) {
    if (c > 0x7F)
      return;  // combining marks and other scripts join their neighbours
    const char ascii = to_ascii_lower(static_cast<char>(c));
    if (!is_ascii_alphanumeric(ascii)) {
      separated = true;
      return;
    }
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
  icu::UnicodeString lower = from_utf8(trim_white_space(name));
  lower.toLower(icu::Locale::getRoot());
  std::string folded;
  normalized(lower, icu::Normalizer2::getNFCInstance).toUTF8String(folded);
  return folded;
}

bool has_non_latin_letters(std::string_view text) {
  bool found = false;
  for_each_code_point(compatibility_decomposition(text),
                      [&](UChar32 c) { found = found || is_non_latin_letter(c); });
  return found;
}

}  // namespace marrowin
