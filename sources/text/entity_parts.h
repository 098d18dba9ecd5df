// The pieces of an entity, shared by decode_entities and the one-pass road
// of html_to_text: the fourteen named entities and numeric references, each
// recognised at the start of a text that starts with "&".
//
//   named_entity_at("&rsquo;s")  // {"&rsquo;", "\u2019"}
//   numeric_reference_at("&#x41;B")  // {.length = 6, .value = 0x41}
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowin {

struct NamedEntity {
  std::string_view name;  // from "&" to ";"
  std::string_view text;  // what it stands for
};

// One of the fourteen names. None of them stands for an "&", so none can
// make another entity, and in one left-to-right pass each is decoded as if
// each name had its own pass in the order of the table.
std::optional<NamedEntity> named_entity_at(std::string_view text);
// The same for the text after an "&" (`rest` starts with the name's second
// character), where the "&" came from elsewhere.
std::optional<NamedEntity> named_entity_after(std::string_view rest);

struct Reference {
  std::size_t length = 0;              // bytes from "&" to ";" inclusive
  std::optional<std::uint32_t> value;  // none when the number names no character
};

// "&#(x[0-9a-fA-F]+|\d+);" at the start of `text`: "x" and hexadecimal
// digits, or decimal digits of any script; only ASCII digits give a number,
// and only a Unicode scalar value names a character.
std::optional<Reference> numeric_reference_at(std::string_view text);
std::optional<Reference> numeric_reference_after(std::string_view rest);

}  // namespace marrowin
