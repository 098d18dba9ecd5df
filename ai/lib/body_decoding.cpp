#include "ai/lib/body_decoding.h"

#include <array>
#include <optional>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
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

// Decodes by the named charset; none when the charset is unknown.
std::optional<std::string> decode_with(std::string_view label, std::string_view bytes) {
  for (const std::string_view alias : kWindows1252Labels) {
    if (label == alias)
      label = "windows-1252";
  }
  return decode_charset(label, bytes);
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
