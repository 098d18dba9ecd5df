/*
 * Recognises an entity at the start of a text without decoding anything around it. The two
 * functions that expect the "&" check for it and pass the rest to their "after" forms, yet names
 * and lengths count the "&" in both. The views in a NamedEntity point into string literals, so
 * they outlive the text that was searched.
 */
#include "sources/text/entity_parts.h"

#include <charconv>
#include <cstring>

#include "core/base/utf8.h"
#include "sources/text/pattern_classes.h"

namespace marrowin {

std::optional<NamedEntity> named_entity_after(std::string_view rest) {
  // `name` is a literal, so that the comparison is inlined.
  const auto is = [&]<std::size_t N>(const char(&name)[N],
                                     std::string_view decoded) -> std::optional<NamedEntity> {
    // N counts the closing zero: for "&lt;" it is 5, and the 3 bytes "lt;" are compared. The size
    // test keeps memcmp inside `rest`.
    if (rest.size() >= N - 2 && std::memcmp(rest.data(), name + 1, N - 2) == 0)
      return NamedEntity{std::string_view(name, N - 1), decoded};
    return std::nullopt;
  };
  // "lt;" and "gt;" are the shortest names. This also makes rest[0] valid.
  if (rest.size() < 3)
    return std::nullopt;
  switch (rest[0]) {
    case 'l':
      if (auto found = is("&lt;", "<"))
        return found;
      if (auto found = is("&lsquo;", "\u2018"))
        return found;
      return is("&ldquo;", "\u201C");
    case 'g':
      return is("&gt;", ">");
    case 'q':
      return is("&quot;", "\"");
    case 'n':
      if (auto found = is("&nbsp;", " "))
        return found;
      return is("&ndash;", "\u2013");
    case '#':
      if (auto found = is("&#39;", "'"))
        return found;
      return is("&#x27;", "'");
    case 'r':
      if (auto found = is("&rsquo;", "\u2019"))
        return found;
      return is("&rdquo;", "\u201D");
    case 'm':
      return is("&mdash;", "\u2014");
    case 'h':
      return is("&hellip;", "\u2026");
    case 'b':
      return is("&bull;", "\u2022");
    // "&amp;" ends up here too and is left to the caller.
    default:
      return std::nullopt;
  }
}

std::optional<NamedEntity> named_entity_at(std::string_view text) {
  if (!text.starts_with('&'))
    return std::nullopt;
  return named_entity_after(text.substr(1));
}

namespace {

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_scalar_value(std::uint32_t value) {
  // Leaves out the surrogates, 0xD800 to 0xDFFF, and all above 0x10FFFF.
  return value <= 0xD7FF || (value >= 0xE000 && value <= 0x10FFFF);
}

}  // namespace

std::optional<Reference> numeric_reference_after(std::string_view rest) {
  if (rest.empty() || rest[0] != '#')
    return std::nullopt;
  std::size_t at = 1;
  int base = 10;
  bool ascii_digits = true;
  if (at < rest.size() && rest[at] == 'x') {
    base = 16;
    ++at;
    while (at < rest.size() && is_hex_digit(rest[at]))
      ++at;
  } else {
    while (at < rest.size()) {
      // Where char is signed, bytes from 0x80 up would be negative and pass for ASCII below.
      const auto byte = static_cast<unsigned char>(rest[at]);
      if (byte >= '0' && byte <= '9') {
        ++at;
        continue;
      }
      if (byte < 0x80)
        break;
      const Utf8Char c = utf8_char_at(rest, at);
      if (c.code_point == kNotAScalar || !is_decimal_digit(c.code_point))
        break;
      // The reference is still recognised, but will have no value.
      ascii_digits = false;
      at += c.length;
    }
  }
  const std::size_t digits_begin = base == 16 ? 2 : 1;
  // "&#;", "&#x;" and a number without ";" are no references.
  if (at == digits_begin || at >= rest.size() || rest[at] != ';')
    return std::nullopt;
  // For "#x41;" `at` is 4, so the length is 6.
  Reference reference{.length = at + 2, .value = std::nullopt};  // with the "&" and the ";"
  std::uint32_t value = 0;
  const char* first = rest.data() + digits_begin;
  const char* last = rest.data() + at;
  const auto [end, error] = std::from_chars(first, last, value, base);
  // On overflow from_chars leaves `value` at 0, itself a scalar value, so the error must be
  // tested.
  if (ascii_digits && error == std::errc{} && end == last && is_scalar_value(value))
    reference.value = value;
  return reference;
}

std::optional<Reference> numeric_reference_at(std::string_view text) {
  if (!text.starts_with('&'))
    return std::nullopt;
  return numeric_reference_after(text.substr(1));
}

}  // namespace marrowin
