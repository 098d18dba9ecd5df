#include "docs/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace marrowin {
namespace {

bool is_letter_or_digit(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

}  // namespace

std::string unicode_lowercase(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

std::string fold_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t offset = 0;
  while (offset < length) {
    const int32_t start = offset;
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space)
      out += ' ';
    pending_space = false;
    out.append(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
  }
  return out;
}

std::string normalized_text(std::string_view text) {
  return fold_white_space(unicode_lowercase(text));
}

bool is_letter_or_digit_before(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset > text.size())
    return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  auto position = static_cast<int32_t>(offset);
  UChar32 c = 0;
  U8_PREV(bytes, 0, position, c);
  return c >= 0 && is_letter_or_digit(c);
}

bool is_letter_or_digit_at(std::string_view text, std::size_t offset) {
  if (offset >= text.size())
    return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  auto position = static_cast<int32_t>(offset);
  UChar32 c = 0;
  U8_NEXT(bytes, position, static_cast<int32_t>(text.size()), c);
  return c >= 0 && is_letter_or_digit(c);
}

}  // namespace marrowin
