#include "sources/text/entities.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/base/pattern.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

struct NamedEntity {
  std::string_view name;
  std::string_view text;
};

// Replaced one after the other, each over the whole text, in this order.
constexpr std::array<NamedEntity, 14> kNamedEntities{{
    {"&nbsp;", " "},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
    {"&#x27;", "'"},
    {"&rsquo;", "\u2019"},
    {"&lsquo;", "\u2018"},
    {"&ldquo;", "\u201C"},
    {"&rdquo;", "\u201D"},
    {"&mdash;", "\u2014"},
    {"&ndash;", "\u2013"},
    {"&hellip;", "\u2026"},
    {"&bull;", "\u2022"},
}};

// Replaces every occurrence of `from`; a text without one is not copied.
std::string replace_literal(std::string text, std::string_view from, std::string_view to) {
  std::size_t found = text.find(from);
  if (found == std::string::npos)
    return text;
  std::string out;
  std::size_t copied = 0;
  for (; found != std::string::npos; found = text.find(from, copied)) {
    out.append(text, copied, found - copied);
    out += to;
    copied = found + from.size();
  }
  out.append(text, copied);
  return out;
}

// The number after "&#": hexadecimal after "x", else decimal; nothing when
// it does not fit 32 bits (or is written with digits other than ASCII ones,
// which the pattern's Unicode \d lets through).
std::optional<std::uint32_t> reference_number(std::string_view digits) {
  int base = 10;
  if (digits.front() == 'x') {
    base = 16;
    digits.remove_prefix(1);
  }
  std::uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc{} || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

bool is_scalar_value(std::uint32_t value) {
  return value <= 0xD7FF || (value >= 0xE000 && value <= 0x10FFFF);
}

std::string decode_numeric_references(std::string text) {
  const Pattern& reference = constant_pattern<"&#(x[0-9a-fA-F]+|\\d+);">();
  return reference.replace_all(std::move(text), [](const Pattern::Match& match) {
    std::string character;
    const auto value = reference_number(match.group(1));
    if (value && is_scalar_value(*value))
      append_utf8(character, *value);
    return character;
  });
}

}  // namespace

std::string decode_entities(std::string text) {
  // Every entity starts with "&": most descriptions have none to decode.
  if (text.find('&') == std::string::npos)
    return text;
  for (const auto& entity : kNamedEntities) {
    text = replace_literal(std::move(text), entity.name, entity.text);
  }
  text = decode_numeric_references(std::move(text));
  return replace_literal(std::move(text), "&amp;", "&");
}

}  // namespace marrowin
