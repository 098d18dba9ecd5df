// Writing and reading records, generic over their field tables.
//
// The five kinds of record code, each one function here:
//
//   append_json(out, record)      writer: compact text, keys in declared order
//   to_json_value(record)         value writer: an in-memory object (keys then
//                                 come out in ascending byte order)
//   read_value<T>(value)          value reader: from an in-memory value
//   take_arg<T>(args, key, cmd)   argument taker: one key of a command's
//                                 argument object, errors wrapped as
//                                 "invalid args `{key}` for command `{cmd}`: {detail}"
//   read_text<T>(text)            text reader: straight from stored text, with
//                                 duplicate keys refused and positions added
//
// T may be any field type: a record, an enumeration, text, a number, a
// boolean, a JsonValue (any value, held whole), an optional or a list of
// those (and, for writers only, a pair, written as a two-element array).
// Readers accept a record as an
// object or in the array form, and report the first fault with the exact
// texts the records share ("missing field `{key}`", "invalid type: {kind},
// expected {expected}", "invalid length {n}, expected struct {name} with {m}
// elements", ...).
#pragma once

#include <bitset>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/time.h"
#include "core/json/number.h"
#include "core/json/writer.h"
#include "core/records/json_extern.h"
#include "core/records/json_inputs.h"
#include "core/records/record.h"

namespace marrowin {

// ---- Shared texts -----------------------------------------------------------

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_variants(const std::string_view* names, std::size_t count);
std::string unknown_variant_message(std::string_view text, const std::string_view* names,
                                    std::size_t count);
std::string missing_field_message(std::string_view key);
std::string duplicate_field_message(std::string_view key);
std::string invalid_length_message(std::size_t found, std::string_view struct_name,
                                   std::size_t field_count);
std::string invalid_args_message(std::string_view key, std::string_view command,
                                 std::string_view detail);
std::string missing_key_detail(std::string_view command, std::string_view key);
inline constexpr std::string_view kSingleKeyMapMessage =
    "invalid value: map, expected map with a single key";

// ---- Field tables -----------------------------------------------------------

namespace record_detail {

template <Record R, class F>
void for_each_field(F&& f) {
  std::apply([&](const auto&... fields) { (f(fields), ...); }, RecordOf<R>::fields);
}

// Calls f with the field at `index`, answering what f answers.
template <Record R, class F>
auto with_field(std::size_t index, F&& f) {
  using Answer = decltype(f(std::get<0>(RecordOf<R>::fields)));
  Answer answer{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((I == index ? (answer = f(std::get<I>(RecordOf<R>::fields)), 0) : 0), ...);
  }
  (std::make_index_sequence<field_count<R>()>{});
  return answer;
}

template <Record R>
std::size_t field_index(std::string_view key) {
  std::size_t index = 0;
  std::size_t found = field_count<R>();
  for_each_field<R>([&](const auto& field) {
    if (found == field_count<R>() && field.key == key)
      found = index;
    ++index;
  });
  return found;
}

template <class T>
constexpr std::string_view integer_name() {
  if constexpr (std::is_same_v<T, Usize>)
    return "usize";
  else if constexpr (std::is_same_v<T, std::int64_t>)
    return "i64";
  else if constexpr (std::is_same_v<T, std::uint64_t>)
    return "u64";
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return "u32";
  else if constexpr (std::is_same_v<T, std::uint8_t>)
    return "u8";
}

template <class T>
constexpr bool is_integer_field =
    std::is_same_v<T, Usize> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::uint32_t> ||
    std::is_same_v<T, std::uint8_t>;

}  // namespace record_detail

// ---- Writers ----------------------------------------------------------------

template <class T>
void append_json(std::string& out, const T& value);

// Appends the record's members (key, colon, value) to an object already
// open, a comma before each but the first member of that object.
template <Record R>
void append_record_members(std::string& out, const R& record, bool& first) {
  record_detail::for_each_field<R>([&](const auto& field) {
    if constexpr (is_inline_fields<std::remove_cvref_t<decltype(field)>>::value) {
      append_record_members(out, record.*(field.member), first);
    } else {
      if (!first)
        out += ',';
      first = false;
      append_json_string(out, field.key);
      out += ':';
      append_json(out, record.*(field.member));
    }
  });
}

template <Record R>
void append_record_json(std::string& out, const R& record) {
  out += '{';
  bool first = true;
  append_record_members(out, record, first);
  out += '}';
}

template <class T>
void append_json(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    append_json_string(out, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, Usize>) {
    append_json_u64(out, value.value);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    append_json_i64(out, value);
  } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
    append_json_u64(out, value);
  } else if constexpr (std::is_same_v<T, double>) {
    append_f64(out, value);
  } else if constexpr (std::is_same_v<T, Timestamp>) {
    append_json_string(out, format_time_z(value));
  } else if constexpr (std::is_same_v<T, Date>) {
    append_json_string(out, format_date(value));
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    append_json_value(out, value);
  } else if constexpr (is_optional<T>::value) {
    if (value) {
      append_json(out, *value);
    } else {
      out += "null";
    }
  } else if constexpr (is_pair<T>::value) {
    out += '[';
    append_json(out, value.first);
    out += ',';
    append_json(out, value.second);
    out += ']';
  } else if constexpr (is_vector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first)
        out += ',';
      first = false;
      append_json(out, element);
    }
    out += ']';
  } else if constexpr (Enumeration<T>) {
    append_json_string(out, enum_name(value));
  } else {
    static_assert(Record<T>, "no JSON form for this type");
    append_record_json(out, value);
  }
}

// The whole text of one value: a command result or an event payload.
template <class T>
std::string to_json_text(const T& value) {
  std::string out;
  append_json(out, value);
  return out;
}

template <class T>
JsonValue to_json_value(const T& value);

// Puts the record's members into an object value under construction.
template <Record R>
void put_record_members(JsonValue& object, const R& record) {
  record_detail::for_each_field<R>([&](const auto& field) {
    if constexpr (is_inline_fields<std::remove_cvref_t<decltype(field)>>::value) {
      put_record_members(object, record.*(field.member));
    } else {
      object[std::string(field.key)] = to_json_value(record.*(field.member));
    }
  });
}

template <class T>
JsonValue to_json_value(const T& value) {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::int64_t> ||
                (std::is_integral_v<T> && std::is_unsigned_v<T>)) {
    return JsonValue(value);
  } else if constexpr (std::is_same_v<T, Usize>) {
    return JsonValue(value.value);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::isfinite(value) ? JsonValue(value) : JsonValue(nullptr);
  } else if constexpr (std::is_same_v<T, Timestamp>) {
    return JsonValue(format_time_z(value));
  } else if constexpr (std::is_same_v<T, Date>) {
    return JsonValue(format_date(value));
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    return value;
  } else if constexpr (is_optional<T>::value) {
    return value ? to_json_value(*value) : JsonValue(nullptr);
  } else if constexpr (is_pair<T>::value) {
    return JsonValue::array({to_json_value(value.first), to_json_value(value.second)});
  } else if constexpr (is_vector<T>::value) {
    JsonValue array = JsonValue::array();
    for (const auto& element : value)
      array.push_back(to_json_value(element));
    return array;
  } else if constexpr (Enumeration<T>) {
    return JsonValue(std::string(enum_name(value)));
  } else {
    static_assert(Record<T>, "no JSON form for this type");
    JsonValue object = JsonValue::object();
    put_record_members(object, value);
    return object;
  }
}

// ---- Readers ----------------------------------------------------------------

template <class T, class Input>
JsonResult<T> read_json(Input input);

namespace record_detail {

template <class Int, class Input>
JsonResult<Int> read_integer(Input input) {
  constexpr std::string_view name = integer_name<Int>();
  if (TRY(input.kind()) != JsonKind::Number)
    return Err{input.invalid_type(name)};
  const JsonNumber number = TRY(input.number());
  using Limits =
      std::numeric_limits<std::conditional_t<std::is_same_v<Int, Usize>, std::uint64_t, Int>>;
  auto out_of_range = [&](const std::string& digits) {
    return input.error("invalid value: integer `" + digits + "`, expected " + std::string(name));
  };
  if (const auto* f = std::get_if<double>(&number)) {
    return Err{input.error(invalid_type_message(describe_number(*f), name))};
  }
  if (const auto* u = std::get_if<std::uint64_t>(&number)) {
    if (*u > static_cast<std::uint64_t>(Limits::max()))
      return Err{out_of_range(std::to_string(*u))};
    return Int{static_cast<decltype(Limits::max())>(*u)};
  }
  const auto i = std::get<std::int64_t>(number);
  if (!Limits::is_signed)
    return Err{out_of_range(std::to_string(i))};
  return Int{static_cast<decltype(Limits::max())>(i)};
}

template <Enumeration E, class Input>
JsonResult<E> match_variant(const Input& input, std::string_view text) {
  constexpr auto& names = EnumOf<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text)
      return static_cast<E>(i);
  }
  return Err{input.error(unknown_variant_message(text, names.data(), names.size()))};
}

// A name in a string, or a one-key object whose key is the name and whose
// value is null.
template <Enumeration E, class Input>
JsonResult<E> read_enum(Input input) {
  const JsonKind kind = TRY(input.kind());
  if (kind == JsonKind::String)
    return match_variant<E>(input, TRY(input.string()));
  if (kind != JsonKind::Object)
    return Err{input.invalid_type("string or map")};
  auto members = TRY(input.members());
  if (auto size = members.known_size(); size && *size != 1) {
    return Err{input.error(std::string(kSingleKeyMapMessage))};
  }
  auto member = TRY(members.next());
  if (!member)
    return Err{input.error(std::string(kSingleKeyMapMessage))};
  const E value = TRY(match_variant<E>(member->value, member->key));
  if (TRY(member->value.kind()) != JsonKind::Null)
    return Err{member->value.invalid_type("unit")};
  TRY(member->value.null());
  if (TRY(members.next()))
    return Err{input.error(std::string(kSingleKeyMapMessage))};
  return value;
}

template <Record R, class Input>
JsonResult<R> read_record_object(Input input) {
  constexpr std::size_t count = field_count<R>();
  R record{};
  std::bitset<count> seen;
  auto members = TRY(input.members());
  while (auto member = TRY(members.next())) {
    const std::size_t index = field_index<R>(member->key);
    if (index == count) {
      TRY(member->value.skip());
      continue;
    }
    if (seen[index])
      return Err{member->value.error(duplicate_field_message(member->key))};
    seen[index] = true;
    TRY(with_field<R>(index, [&](const auto& field) -> JsonResult<void> {
      using T = typename std::remove_cvref_t<decltype(field)>::value_type;
      record.*(field.member) = TRY(read_json<T>(member->value));
      return {};
    }));
  }
  // Absent keys: optional and defaulted fields already hold the default
  // record's values; the first required one absent, in declared order, fails.
  if constexpr (!has_struct_default<R>()) {
    std::size_t index = 0;
    std::optional<std::string_view> missing;
    for_each_field<R>([&](const auto& field) {
      if (!missing && !seen[index] && field.reading == Reading::Required)
        missing = field.key;
      ++index;
    });
    if (missing)
      return Err{input.error(missing_field_message(*missing))};
  }
  return record;
}

template <Record R, class Input>
JsonResult<R> read_record_array(Input input) {
  R record{};
  auto elements = TRY(input.elements());
  std::size_t present = 0;
  std::size_t position = 0;
  std::optional<JsonError> failure;
  for_each_field<R>([&](const auto& field) {
    if (failure)
      return;
    const std::size_t field_position = position++;
    auto element = elements.next();
    if (!element) {
      failure = std::move(element).error();
      return;
    }
    if (!*element) {
      if (field.reading == Reading::Default || has_struct_default<R>())
        return;
      const std::size_t length = short_array_length<R>() == ShortArrayLength::FirstMissingPosition
                                     ? field_position
                                     : present;
      failure = input.error(invalid_length_message(length, RecordOf<R>::name, field_count<R>()));
      return;
    }
    ++present;
    using T = typename std::remove_cvref_t<decltype(field)>::value_type;
    auto value = read_json<T>(**element);
    if (!value) {
      failure = std::move(value).error();
      return;
    }
    record.*(field.member) = std::move(value).release_value();
  });
  if (failure)
    return Err{std::move(*failure)};
  if (TRY(elements.next()))
    return Err{elements.too_many()};
  return record;
}

}  // namespace record_detail

// Reads one value of type T at the input.
template <class T, class Input>
JsonResult<T> read_json(Input input) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (TRY(input.kind()) != JsonKind::String)
      return Err{input.invalid_type("a string")};
    return input.string();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (TRY(input.kind()) != JsonKind::Bool)
      return Err{input.invalid_type("a boolean")};
    return input.boolean();
  } else if constexpr (record_detail::is_integer_field<T>) {
    return record_detail::read_integer<T>(input);
  } else if constexpr (std::is_same_v<T, double>) {
    if (TRY(input.kind()) != JsonKind::Number)
      return Err{input.invalid_type("f64")};
    const JsonNumber number = TRY(input.number());
    return std::visit([](auto n) { return static_cast<double>(n); }, number);
  } else if constexpr (is_optional<T>::value) {
    if (TRY(input.kind()) == JsonKind::Null) {
      TRY(input.null());
      return T{};
    }
    return T{TRY(read_json<typename T::value_type>(input))};
  } else if constexpr (is_vector<T>::value) {
    if (TRY(input.kind()) != JsonKind::Array)
      return Err{input.invalid_type("a sequence")};
    T list;
    auto elements = TRY(input.elements());
    while (auto element = TRY(elements.next())) {
      list.push_back(TRY(read_json<typename T::value_type>(*element)));
    }
    return list;
  } else if constexpr (Enumeration<T>) {
    return record_detail::read_enum<T>(input);
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    return input.whole();
  } else {
    static_assert(Record<T>, "no reader for this type");
    static_assert(!has_inline_fields<T>(), "a record with inlined fields is written only");
    const JsonKind kind = TRY(input.kind());
    if (kind == JsonKind::Object)
      return record_detail::read_record_object<T>(input);
    if (kind == JsonKind::Array)
      return record_detail::read_record_array<T>(input);
    return Err{input.invalid_type("struct " + std::string(RecordOf<T>::name))};
  }
}

// Value reader: T from an in-memory JSON value.
template <class T>
JsonResult<T> read_value(const JsonValue& value) {
  return read_json<T>(ValueInput(value));
}

// Text reader: T from JSON text that holds it and nothing else.
template <class T>
JsonResult<T> read_text(std::string_view text) {
  JsonReader reader(text);
  T value = TRY(read_json<T>(TextInput(reader)));
  TRY(reader.finish());
  return value;
}

// Argument taker: the argument under `key` of a command's argument object.
// An absent key gives no value to an optional argument and fails any other.
template <class T>
Result<T, std::string> take_arg(const JsonValue& args, std::string_view key,
                                std::string_view command) {
  const auto it = args.is_object() ? args.find(key) : args.end();
  if (it == args.end()) {
    if constexpr (is_optional<T>::value) {
      return T{};
    } else {
      return Err{invalid_args_message(key, command, missing_key_detail(command, key))};
    }
  }
  auto value = read_value<T>(*it);
  if (!value)
    return Err{invalid_args_message(key, command, value.error().message)};
  return std::move(value).release_value();
}

// The field types that most records hold, compiled once, in json_io.cpp.
MARROWIN_EXTERN_JSON_CODE(std::string);
MARROWIN_EXTERN_JSON_CODE(std::optional<std::string>);
MARROWIN_EXTERN_JSON_CODE(std::vector<std::string>);
MARROWIN_EXTERN_JSON_CODE(bool);
MARROWIN_EXTERN_JSON_CODE(std::int64_t);
MARROWIN_EXTERN_JSON_CODE(std::optional<std::int64_t>);
MARROWIN_EXTERN_JSON_CODE(double);
MARROWIN_EXTERN_JSON_CODE(std::optional<double>);

}  // namespace marrowin
