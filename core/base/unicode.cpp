#include "core/base/unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uidna.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace marrowin {
namespace {

icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string to_utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The normalizer of one form, or null when ICU lacks its data, which ships
// with the library. ICU makes it once and hands it to every thread, but
// through atomics of its own that ThreadSanitizer cannot see; taken once
// into a static of ours, the hand-over is one that it sees.
template <const icu::Normalizer2* (*form)(UErrorCode&)>
const icu::Normalizer2* normalizer() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* made = form(status);
    return U_SUCCESS(status) ? made : nullptr;
  }();
  return instance;
}

// The text in the given normalization form; unchanged only when ICU lacks its
// data.
std::string normalized(std::string_view text, const icu::Normalizer2* normalizer) {
  const icu::UnicodeString unicode = from_utf8(text);
  if (!normalizer)
    return to_utf8(unicode);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString result = normalizer->normalize(unicode, status);
  return to_utf8(U_SUCCESS(status) ? result : unicode);
}

const UIDNA* uts46() {
  // Browsers use nontransitional processing with the bidi and joiner checks
  // and neither the STD3 rules nor the hyphen checks.
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* idna =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return instance;
}

// ICU always reports these; URL hosts neither check hyphens nor verify DNS
// lengths, so they are no failure here.
constexpr std::uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::string full_lowercase(std::string_view text) {
  return to_utf8(from_utf8(text).toLower(icu::Locale::getRoot()));
}

std::string full_uppercase(std::string_view text) {
  return to_utf8(from_utf8(text).toUpper(icu::Locale::getRoot()));
}

std::string nfc_normalized(std::string_view text) {
  return normalized(text, normalizer<icu::Normalizer2::getNFCInstance>());
}

std::string nfkd_normalized(std::string_view text) {
  return normalized(text, normalizer<icu::Normalizer2::getNFKDInstance>());
}

bool is_alphabetic(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
}

bool has_non_latin_script(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
         script != USCRIPT_INHERITED;
}

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
  const UIDNA* idna = uts46();
  if (idna == nullptr)
    return std::nullopt;
  std::string out(domain.size() * 2 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                               static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0)
      return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

std::optional<std::string> decode_charset(std::string_view charset, std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, ConverterCloser> converter(
      ucnv_open(std::string(charset).c_str(), &status));
  if (U_FAILURE(status))
    return std::nullopt;
  const auto input_length = static_cast<int32_t>(bytes.size());
  // A first pass measures, so that the buffer is allocated once, exactly.
  const int32_t units =
      ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), input_length, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
    return std::nullopt;
  status = U_ZERO_ERROR;
  std::vector<UChar> utf16(static_cast<std::size_t>(units) + 1);
  ucnv_toUChars(converter.get(), utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                input_length, &status);
  if (U_FAILURE(status))
    return std::nullopt;
  std::string utf8(static_cast<std::size_t>(units) * 3, '\0');
  int32_t length = 0;
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length, utf16.data(), units,
                     0xFFFD, nullptr, &status);
  if (U_FAILURE(status))
    return std::nullopt;
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

}  // namespace marrowin
