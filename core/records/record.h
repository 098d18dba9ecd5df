// Declaring a record once.
//
// A record of the program's own is a plain struct plus one field table: for
// each field its JSON key, its member and how a reader treats its absence.
// The writers, value writers, value readers, argument readers and text
// readers in records/json_io.h are generic over that table, so adding a
// record adds a table and nothing else (a record that many units write or
// read also has its JSON code compiled once, records/json_extern.h):
//
//   struct Salary {
//     std::optional<double> min;
//     std::optional<std::string> currency;
//   };
//   template <>
//   struct RecordOf<Salary> {
//     static constexpr std::string_view name = "Salary";
//     static constexpr auto fields = std::tuple{
//         field("min", &Salary::min, Reading::Optional),
//         field("currency", &Salary::currency, Reading::Optional)};
//   };
//
// `name` is the type name that readers put into their messages ("struct
// Salary"). A record whose every absent key takes the value of its default
// object declares `static constexpr bool struct_default = true;`. Defaults
// are the values of the default-constructed struct, so a field with a default
// V gets V as its member initializer.
//
// An array form that ends too early fails with "invalid length {n}, ...",
// {n} counting the elements present. A record whose {n} is instead the
// zero-based position of the first missing field without a default (which
// differs when a defaulted field is missing before it) declares
// `static constexpr ShortArrayLength short_array_length =
// ShortArrayLength::FirstMissingPosition;`.
//
// A nested record whose keys belong in the enclosing object itself is
// declared with `inline_fields(&Entry::item)` in place of a field: writers
// put its keys, in its own declared order, where the entry stands. Such a
// record is written only; no reader accepts it.
//
// Enumerations declare their names in declared order:
//
//   template <>
//   struct EnumOf<Gate> {
//     static constexpr std::array<std::string_view, 3> names{"PASS", "FLAG", "FAIL"};
//   };
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace marrowin {

// How a reader treats a field whose key is absent.
enum class Reading {
  Required,  // "missing field `{key}`"
  Optional,  // no value; in the array form the element must still be given
  Default,   // the default-constructed record's value, in both forms
};

// What {n} of "invalid length {n}, expected struct ..." counts when a
// record's array form ends before a field that has no default.
enum class ShortArrayLength {
  ElementsPresent,       // the elements the array holds
  FirstMissingPosition,  // the zero-based position of that field
};

template <class R, class T>
struct Field {
  using record_type = R;
  using value_type = T;
  std::string_view key;
  T R::*member;
  Reading reading;
};

template <class R, class T>
constexpr Field<R, T> field(std::string_view key, T R::*member,
                            Reading reading = Reading::Required) {
  return {key, member, reading};
}

template <class R, class T>
struct InlineFields {
  using record_type = R;
  using value_type = T;
  T R::*member;
};

template <class R, class T>
constexpr InlineFields<R, T> inline_fields(T R::*member) {
  return {member};
}

template <class F>
struct is_inline_fields : std::false_type {};
template <class R, class T>
struct is_inline_fields<InlineFields<R, T>> : std::true_type {};

template <class T>
struct RecordOf;

template <class E>
struct EnumOf;

template <class T>
concept Record = requires {
  { RecordOf<T>::name } -> std::convertible_to<std::string_view>;
  RecordOf<T>::fields;
};

template <class E>
concept Enumeration = std::is_enum_v<E> && requires {
  EnumOf<E>::names;
};

template <Record R>
constexpr bool has_struct_default() {
  if constexpr (requires { RecordOf<R>::struct_default; }) {
    return RecordOf<R>::struct_default;
  } else {
    return false;
  }
}

template <Record R>
constexpr ShortArrayLength short_array_length() {
  if constexpr (requires { RecordOf<R>::short_array_length; }) {
    return RecordOf<R>::short_array_length;
  } else {
    return ShortArrayLength::ElementsPresent;
  }
}

template <class Fields>
struct holds_inline_fields;
template <class... F>
struct holds_inline_fields<const std::tuple<F...>>
    : std::bool_constant<(is_inline_fields<F>::value || ...)> {};

template <Record R>
constexpr bool has_inline_fields() {
  return holds_inline_fields<decltype(RecordOf<R>::fields)>::value;
}

template <Record R>
constexpr std::size_t field_count() {
  return std::tuple_size_v<std::remove_cvref_t<decltype(RecordOf<R>::fields)>>;
}

template <Enumeration E>
constexpr std::string_view enum_name(E value) {
  return EnumOf<E>::names[static_cast<std::size_t>(value)];
}

// A machine-size unsigned integer: read and written like a 64-bit unsigned
// one, but named "usize" in error texts.
struct Usize {
  std::uint64_t value = 0;
  constexpr operator std::uint64_t() const { return value; }
  constexpr auto operator<=>(const Usize&) const = default;
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

// A pair is written as a two-element JSON array: [first, second].
template <class T>
struct is_pair : std::false_type {};
template <class A, class B>
struct is_pair<std::pair<A, B>> : std::true_type {};

}  // namespace marrowin
