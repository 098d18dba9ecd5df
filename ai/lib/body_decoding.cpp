#include "ai/lib/body_decoding.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace marrowin {

namespace {

// Labels that browsers read as windows-1252 although ICU would read them
// as true Latin-1 or ASCII.
constexpr std::array<std::string_view, 4> kWindows1252Labels{"iso-8859-1", "latin1", "us-ascii",
                                                             "ascii"};

// The charset parameter of a Content-Type, lower-cased and unquoted.
std::optional<std::string> charset_of(std::string_view content_type) {
  const std::string lowered = ascii_lowercase(content_type);
  const auto at = lowered.find("charset=");
  if (at == std::string::npos)
    return std::nullopt;
  std::string_view value = std::string_view(lowered).substr(at + 8);
  value = value.substr(0, value.find(';'));
  value = trim_white_space(value);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

bool is_utf8_label(std::string_view label) {
  return label == "utf-8" || label == "utf8";
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Decodes through ICU; none when ICU does not know the charset.
std::optional<std::string> decode_with(std::string_view label, std::string_view bytes) {
  for (const std::string_view alias : kWindows1252Labels) {
    if (label == alias)
      label = "windows-1252";
  }
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, ConverterCloser> converter(
      ucnv_open(std::string(label).c_str(), &status));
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

}  // namespace

std::string decode_body(std::string_view bytes, std::string_view content_type) {
  const auto charset = charset_of(content_type);
  if (charset && !is_utf8_label(*charset)) {
    if (auto decoded = decode_with(*charset, bytes))
      return std::move(*decoded);
  }
  return to_well_formed_utf8(bytes);
}

}  // namespace marrowin
