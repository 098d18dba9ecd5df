#include "core/json/unexpected.h"

#include <cstdio>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "core/json/value.h"

namespace marrowin {

std::string value_excerpt(std::string_view text) {
  constexpr std::size_t kQuotedChars = 100;
  return excerpt(text, kQuotedChars);
}

std::string describe_null() {
  return "null";
}

std::string describe_bool(bool value) {
  return value ? "boolean `true`" : "boolean `false`";
}

std::string describe_number(const JsonNumber& number) {
  if (const auto* f = std::get_if<double>(&number))
    return "floating point `" + plain_f64(*f) + "`";
  if (const auto* u = std::get_if<std::uint64_t>(&number))
    return "integer `" + std::to_string(*u) + "`";
  return "integer `" + std::to_string(std::get<std::int64_t>(number)) + "`";
}

std::string describe_string(std::string_view text) {
  std::string out = "string \"";
  for (char ch : value_excerpt(text)) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (is_ascii_control(ch)) {
          char escape[12];
          std::snprintf(escape, sizeof escape, "\\u{%x}", c);
          out += escape;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string describe_sequence() {
  return "sequence";
}

std::string describe_map() {
  return "map";
}

std::string describe_value(const JsonValue& value) {
  using Type = JsonValue::value_t;
  switch (value.type()) {
    case Type::boolean:
      return describe_bool(value.get<bool>());
    case Type::number_unsigned:
      return describe_number(value.get<std::uint64_t>());
    case Type::number_integer:
      return describe_number(value.get<std::int64_t>());
    case Type::number_float:
      return describe_number(value.get<double>());
    case Type::string:
      return describe_string(value.get_ref<const std::string&>());
    case Type::array:
      return describe_sequence();
    case Type::object:
      return describe_map();
    default:
      return describe_null();
  }
}

std::string invalid_type_message(std::string_view found, std::string_view expected) {
  std::string out = "invalid type: ";
  out += found;
  out += ", expected ";
  out += expected;
  return out;
}

}  // namespace marrowin
