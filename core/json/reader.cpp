#include "core/json/reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace marrowin {

JsonReader::JsonReader(std::string_view text, int depth_limit, SkippedNesting skipped_nesting)
    : text_(text), depth_limit_(depth_limit), skipped_nesting_(skipped_nesting) {}

JsonError JsonReader::error_at(std::size_t offset, std::string_view message,
                               JsonFault fault) const {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  const std::size_t column = offset < text_.size() ? offset - line_start + 1 : offset - line_start;
  return JsonError{std::string(message) + " at line " + std::to_string(line) + " column " +
                       std::to_string(column),
                   fault};
}

JsonError JsonReader::error(std::string_view message, JsonFault fault) const {
  return error_at(pos_, message, fault);
}

void JsonReader::skip_whitespace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
      return;
    ++pos_;
  }
}

JsonResult<JsonKind> JsonReader::peek_kind() {
  skip_whitespace();
  if (at_end())
    return Err{error("EOF while parsing a value")};
  switch (text_[pos_]) {
    case 'n':
      return JsonKind::Null;
    case 't':
    case 'f':
      return JsonKind::Bool;
    case '"':
      return JsonKind::String;
    case '[':
      return JsonKind::Array;
    case '{':
      return JsonKind::Object;
    default:
      if (text_[pos_] == '-' || is_ascii_digit(text_[pos_]))
        return JsonKind::Number;
      return Err{error("expected value")};
  }
}

JsonResult<void> JsonReader::expect_literal(std::string_view literal) {
  for (char expected : literal) {
    if (at_end())
      return Err{error("EOF while parsing a value")};
    if (text_[pos_] != expected)
      return Err{error("expected ident")};
    ++pos_;
  }
  return {};
}

JsonResult<void> JsonReader::read_null() {
  skip_whitespace();
  return expect_literal("null");
}

JsonResult<bool> JsonReader::read_bool() {
  skip_whitespace();
  if (!at_end() && text_[pos_] == 't') {
    TRY(expect_literal("true"));
    return true;
  }
  TRY(expect_literal("false"));
  return false;
}

JsonResult<JsonNumber> JsonReader::read_number() {
  skip_whitespace();
  const std::size_t start = pos_;
  const bool negative = !at_end() && text_[pos_] == '-';
  if (negative)
    ++pos_;
  if (at_end())
    return Err{error("EOF while parsing a value")};
  if (!is_ascii_digit(text_[pos_]))
    return Err{error("invalid number")};

  // Integer part: no leading zeros; accumulate while it fits 64 bits.
  std::uint64_t magnitude = 0;
  bool overflow = false;
  if (text_[pos_] == '0') {
    ++pos_;
    if (!at_end() && is_ascii_digit(text_[pos_]))
      return Err{error("invalid number")};
  } else {
    while (!at_end() && is_ascii_digit(text_[pos_])) {
      const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
        overflow = true;
      magnitude = magnitude * 10 + digit;
      ++pos_;
    }
  }
  bool is_float = overflow;
  if (!at_end() && text_[pos_] == '.') {
    is_float = true;
    ++pos_;
    if (at_end() || !is_ascii_digit(text_[pos_])) {
      return Err{at_end() ? error("EOF while parsing a value") : error("invalid number")};
    }
    while (!at_end() && is_ascii_digit(text_[pos_]))
      ++pos_;
  }
  bool negative_exponent = false;
  if (!at_end() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    is_float = true;
    ++pos_;
    if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative_exponent = text_[pos_] == '-';
      ++pos_;
    }
    if (at_end() || !is_ascii_digit(text_[pos_])) {
      return Err{at_end() ? error("EOF while parsing a value") : error("invalid number")};
    }
    while (!at_end() && is_ascii_digit(text_[pos_]))
      ++pos_;
  }

  if (!is_float) {
    if (!negative)
      return JsonNumber{magnitude};
    // "-0" is a float, as is any negative integer beyond the signed range.
    constexpr auto kMinMagnitude = std::uint64_t{1} << 63;
    if (magnitude != 0 && magnitude <= kMinMagnitude) {
      return JsonNumber{static_cast<std::int64_t>(0 - magnitude)};
    }
  }
  double value = 0;
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    if (!negative_exponent)
      return Err{error_at(start, "number out of range")};
    value = negative ? -0.0 : 0.0;  // underflow rounds to zero
  } else if (ec != std::errc{} || end != last || !std::isfinite(value)) {
    return Err{error_at(start, "number out of range")};
  }
  return JsonNumber{value};
}

JsonResult<std::uint32_t> JsonReader::read_hex4() {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at_end())
      return Err{error("EOF while parsing a string")};
    const int digit = ascii_hex_value(text_[pos_]);
    if (digit < 0)
      return Err{error("invalid escape")};
    value = value * 16 + static_cast<std::uint32_t>(digit);
    ++pos_;
  }
  return value;
}

JsonResult<void> JsonReader::scan_string(std::string* out) {
  std::size_t run_start = pos_;
  auto flush = [&] {
    if (out)
      out->append(text_, run_start, pos_ - run_start);
  };
  while (true) {
    if (at_end())
      return Err{error("EOF while parsing a string")};
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      flush();
      ++pos_;
      return {};
    }
    if (c < 0x20)
      return Err{error("control character (\\u0000-\\u001F) found while parsing a string")};
    if (c < 0x80 && c != '\\') {
      ++pos_;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = well_formed_utf8_length(text_, pos_);
      if (length == 0)
        return Err{error("invalid UTF-8 in string", JsonFault::NotUnicodeText)};
      pos_ += length;
      continue;
    }
    // An escape.
    flush();
    ++pos_;
    if (at_end())
      return Err{error("EOF while parsing a string")};
    const char e = text_[pos_++];
    char simple = 0;
    switch (e) {
      case '"':
        simple = '"';
        break;
      case '\\':
        simple = '\\';
        break;
      case '/':
        simple = '/';
        break;
      case 'b':
        simple = '\b';
        break;
      case 'f':
        simple = '\f';
        break;
      case 'n':
        simple = '\n';
        break;
      case 'r':
        simple = '\r';
        break;
      case 't':
        simple = '\t';
        break;
      case 'u':
        break;
      default:
        --pos_;
        return Err{error("invalid escape")};
    }
    if (simple != 0) {
      if (out)
        *out += simple;
    } else {
      std::uint32_t cp = TRY(read_hex4());
      if (cp >= 0xDC00 && cp <= 0xDFFF)
        return Err{error("lone trailing surrogate in hex escape", JsonFault::NotUnicodeText)};
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (text_.substr(pos_, 2) != "\\u")
          return Err{error("lone leading surrogate in hex escape", JsonFault::NotUnicodeText)};
        pos_ += 2;
        const std::uint32_t low = TRY(read_hex4());
        if (low < 0xDC00 || low > 0xDFFF)
          return Err{error("lone leading surrogate in hex escape", JsonFault::NotUnicodeText)};
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      }
      if (out)
        append_utf8(*out, cp);
    }
    run_start = pos_;
  }
}

JsonResult<std::string> JsonReader::read_string() {
  skip_whitespace();
  if (at_end())
    return Err{error("EOF while parsing a value")};
  if (text_[pos_] != '"')
    return Err{error("expected value")};
  ++pos_;
  std::string text;
  TRY(scan_string(&text));
  return text;
}

JsonResult<void> JsonReader::enter(Container container) {
  if (static_cast<int>(open_.size()) >= depth_limit_) {
    return Err{error("recursion limit exceeded")};
  }
  push(container);
  return {};
}

void JsonReader::push(Container container) {
  ++pos_;
  open_.push_back(container);
  at_first_member_ = true;
}

JsonResult<void> JsonReader::enter_skipped(Container container) {
  if (skipped_nesting_ == SkippedNesting::Limited)
    return enter(container);
  push(container);
  return {};
}

JsonResult<void> JsonReader::begin_array() {
  skip_whitespace();
  if (at_end() || text_[pos_] != '[')
    return Err{error("expected value")};
  return enter(Container::Array);
}

JsonResult<void> JsonReader::begin_object() {
  skip_whitespace();
  if (at_end() || text_[pos_] != '{')
    return Err{error("expected value")};
  return enter(Container::Object);
}

// Steps to the next member of the innermost container: past the comma
// between members, or past the closing bracket, which answers false.
JsonResult<bool> JsonReader::next_member(char close, std::string_view eof_message,
                                         std::string_view no_separator_message) {
  skip_whitespace();
  if (at_end())
    return Err{error(eof_message)};
  if (text_[pos_] == close) {
    ++pos_;
    open_.pop_back();
    at_first_member_ = false;
    return false;
  }
  if (at_first_member_) {
    at_first_member_ = false;
    return true;
  }
  if (text_[pos_] != ',')
    return Err{error(no_separator_message)};
  ++pos_;
  skip_whitespace();
  if (at_end())
    return Err{error("EOF while parsing a value")};
  if (text_[pos_] == close)
    return Err{error("trailing comma")};
  return true;
}

JsonResult<bool> JsonReader::next_element() {
  return next_member(']', "EOF while parsing a list", "expected `,` or `]`");
}

// Positions the reader at the opening quote of the next key; answers false
// once the closing brace is taken. The key itself is left for the caller.
JsonResult<bool> JsonReader::next_key_skipping() {
  if (!TRY(next_member('}', "EOF while parsing an object", "expected `,` or `}`")))
    return false;
  if (text_[pos_] != '"')
    return Err{error("key must be a string")};
  return true;
}

JsonResult<std::optional<std::string>> JsonReader::next_key() {
  if (!TRY(next_key_skipping()))
    return std::optional<std::string>{};
  ++pos_;
  std::string key;
  TRY(scan_string(&key));
  skip_whitespace();
  if (at_end())
    return Err{error("EOF while parsing an object")};
  if (text_[pos_] != ':')
    return Err{error("expected `:`")};
  ++pos_;
  return std::optional<std::string>{std::move(key)};
}

JsonResult<void> JsonReader::skip_value() {
  const std::size_t base_depth = open_.size();
  while (true) {
    switch (TRY(peek_kind())) {
      case JsonKind::Null:
        TRY(read_null());
        break;
      case JsonKind::Bool:
        TRY(read_bool());
        break;
      case JsonKind::Number:
        TRY(read_number());
        break;
      case JsonKind::String:
        ++pos_;
        TRY(scan_string(nullptr));
        break;
      // peek_kind has left the reader on the opening bracket or brace.
      case JsonKind::Array:
        TRY(enter_skipped(Container::Array));
        break;
      case JsonKind::Object:
        TRY(enter_skipped(Container::Object));
        break;
    }
    // Step to the next value still to skip, closing finished containers.
    while (open_.size() > base_depth) {
      if (open_.back() == Container::Array) {
        if (TRY(next_element()))
          break;
        continue;
      }
      if (!TRY(next_key_skipping()))
        continue;
      ++pos_;
      TRY(scan_string(nullptr));
      skip_whitespace();
      if (at_end())
        return Err{error("EOF while parsing an object")};
      if (text_[pos_] != ':')
        return Err{error("expected `:`")};
      ++pos_;
      break;
    }
    if (open_.size() == base_depth)
      return {};
  }
}

JsonResult<void> JsonReader::finish() {
  skip_whitespace();
  if (!at_end())
    return Err{error("trailing characters")};
  return {};
}

}  // namespace marrowin
