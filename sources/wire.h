// Reading a provider's JSON answer into its wire records.
//
// A wire record is a plain struct whose fields carry the provider's own keys,
// declared once as a field table (core/records/record.h), in the provider's
// key order. Each field has one of the wire kinds and one presence:
//
//   kind       std::string, bool, std::uint64_t, std::int64_t, double,
//              JsonValue (any value, held whole), a wire record, or a
//              std::vector of a kind
//   presence   optional:  std::optional<kind>, Reading::Optional
//                         (absent and null both read as no value)
//              defaulted: kind, Reading::Default
//                         (absent reads as the kind's default; null fails)
//              required:  kind, Reading::Required
//                         (absent fails; null fails, except that any value
//                         holds it)
//
// A table that strays from this (another field type, a presence that does
// not fit its type, one key for two fields) is refused when it is compiled.
// A record may also be given as the JSON array of its values in key order,
// as the record engine allows; no provider sends one.
//
// The rules of reading are those of the record engine's text reader: keys
// are compared byte for byte after their escapes are decoded; a key the
// record does not list is skipped, its value checked only for being
// well-formed; a listed key met twice fails, as does a value of the wrong
// type or range. The answer must be exactly one value, white space around it
// allowed. What is read may nest 127 containers deep; skipped values may nest
// deeper. One failure fails the whole answer: no partial record is returned.
//
//   struct Named { std::optional<std::string> name; };
//   template <> struct RecordOf<Named> {
//     static constexpr std::string_view name = "Named";
//     static constexpr auto fields =
//         std::tuple{field("name", &Named::name, Reading::Optional)};
//   };
//   auto board = read_wire<Board>(body);  // JsonResult<Board>
//
// A failure is the reader's error: its condition and where in the body it
// was met ("duplicate field `title` at line 1 column 30").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/reader.h"
#include "core/json/value.h"
#include "core/records/json_io.h"
#include "core/records/record.h"

namespace marrowin {

// The deepest nesting of containers that a wire reading builds.
inline constexpr int kWireDepthLimit = 127;

namespace wire_detail {

template <class T, class... Seen>
constexpr bool is_kind();

// Every field answers to one key, and no two fields to the same one.
template <class R>
constexpr bool has_distinct_keys() {
  return std::apply(
      [](const auto&... fields) {
        const std::array<std::string_view, sizeof...(fields)> keys{fields.key...};
        for (std::size_t i = 0; i < keys.size(); ++i) {
          for (std::size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[i] == keys[j])
              return false;
          }
        }
        return true;
      },
      RecordOf<R>::fields);
}

template <class R, class... Seen>
constexpr bool is_record_table() {
  if constexpr (has_struct_default<R>() || !has_distinct_keys<R>()) {
    return false;
  } else {
    return std::apply(
        [](const auto&... fields) {
          auto presence_fits = [](const auto& field) {
            using T = typename std::remove_cvref_t<decltype(field)>::value_type;
            if constexpr (is_optional<T>::value) {
              return field.reading == Reading::Optional &&
                     is_kind<typename T::value_type, R, Seen...>();
            } else if constexpr (std::is_same_v<T, JsonValue>) {
              // The any-value kind has no default to stand in for absence.
              return field.reading == Reading::Required;
            } else {
              return field.reading != Reading::Optional && is_kind<T, R, Seen...>();
            }
          };
          return (presence_fits(fields) && ...);
        },
        RecordOf<R>::fields);
  }
}

// Whether T is a wire kind. `Seen` holds the records whose tables are being
// checked, so that a record that lists itself (a comment's replies) ends the
// check instead of repeating it.
template <class T, class... Seen>
constexpr bool is_kind() {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::int64_t> ||
                std::is_same_v<T, double> || std::is_same_v<T, JsonValue>) {
    return true;
  } else if constexpr (is_vector<T>::value) {
    return is_kind<typename T::value_type, Seen...>();
  } else if constexpr (Record<T>) {
    if constexpr ((std::is_same_v<T, Seen> || ...)) {
      return true;
    } else {
      return is_record_table<T, Seen...>();
    }
  } else {
    return false;
  }
}

}  // namespace wire_detail

// A wire record, or a list of them (an answer that is a bare array), whose
// every field has a wire kind and a presence that fits it.
template <class T>
concept WireReadable = (Record<T> || is_vector<T>::value) && wire_detail::is_kind<T>();

// Reads the complete body of one answer.
template <WireReadable T>
JsonResult<T> read_wire(std::string_view body) {
  JsonReader reader(body, kWireDepthLimit, SkippedNesting::Unlimited);
  T value = TRY(read_json<T>(TextInput(reader)));
  TRY(reader.finish());
  return value;
}

// Reads a wire record from a value already in memory, for answers whose
// elements are read one by one.
template <WireReadable T>
JsonResult<T> read_wire_value(const JsonValue& value) {
  return read_value<T>(value);
}

}  // namespace marrowin
