// A strict pull reader over JSON text.
//
// The reader walks the text token by token without building a value: the
// caller asks what comes next, then takes a scalar, or enters an array or an
// object and steps through it. Everything is checked as it is read: the JSON
// grammar, UTF-8 inside strings, escapes and surrogate pairs, the nesting
// limit (128 levels, as for every JSON the program reads), and numbers that
// do not fit a 64-bit float. Skipping a value never recurses, so hostile
// nesting cannot exhaust the stack.
//
// Every error carries its position: "expected value at line 3 column 7".
// Lines count from 1; the column is the 1-based byte of the line at which the
// fault was seen, or the number of bytes on the line when the text ended.
//
//   JsonReader reader(text);
//   TRY(reader.begin_object());
//   while (auto key = TRY(reader.next_key())) {
//     if (*key == "title") title = TRY(reader.read_string());
//     else TRY(reader.skip_value());
//   }
//   TRY(reader.finish());
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/base/temporary_string.h"
#include "core/json/number.h"

namespace marrowin {

// What a reading error is about. A string that is not Unicode text (bytes
// that are not UTF-8, or half of a surrogate pair in a hex escape) is told
// apart from the other faults of form: a person causes it by pasting broken
// text, and is owed a sentence of their own words rather than the reader's.
enum class JsonFault { Malformed, NotUnicodeText };

// The text of a JSON reading error, complete with its position where the
// reader knows one.
struct JsonError {
  std::string message;
  JsonFault fault = JsonFault::Malformed;
  bool operator==(const JsonError&) const = default;
};

template <class T>
using JsonResult = Result<T, JsonError>;

enum class JsonKind { Null, Bool, Number, String, Array, Object };

// Whether the nesting limit also holds inside values that skip_value passes
// over. Readers of outside answers may lift it there: a skipped value is
// never built, and skipping keeps its own stack on the heap.
enum class SkippedNesting { Limited, Unlimited };

class JsonReader {
 public:
  static constexpr int kDefaultDepthLimit = 128;

  // The reader keeps a view of `text`, which must outlive it.
  explicit JsonReader(std::string_view text, int depth_limit = kDefaultDepthLimit,
                      SkippedNesting skipped_nesting = SkippedNesting::Limited);
  template <TemporaryString Text>
  explicit JsonReader(Text&& text, int depth_limit = kDefaultDepthLimit,
                      SkippedNesting skipped_nesting = SkippedNesting::Limited) = delete;

  // Skips white space and tells the kind of the next value without taking it.
  JsonResult<JsonKind> peek_kind();

  JsonResult<void> read_null();
  JsonResult<bool> read_bool();
  JsonResult<JsonNumber> read_number();
  JsonResult<std::string> read_string();

  // Arrays: begin_array, then next_element before each element; it answers
  // false once it has taken the closing bracket.
  JsonResult<void> begin_array();
  JsonResult<bool> next_element();

  // Objects: begin_object, then next_key before each member; it answers the
  // key with the colon taken, or nothing once it has taken the closing brace.
  JsonResult<void> begin_object();
  JsonResult<std::optional<std::string>> next_key();

  // Reads past the next value, whatever it is, checking it as it goes.
  JsonResult<void> skip_value();

  // Only white space may remain: else "trailing characters".
  JsonResult<void> finish();

  // An error at the current position.
  JsonError error(std::string_view message, JsonFault fault = JsonFault::Malformed) const;

 private:
  enum class Container : std::uint8_t { Array, Object };

  void skip_whitespace();
  bool at_end() const { return pos_ >= text_.size(); }
  JsonError error_at(std::size_t offset, std::string_view message,
                     JsonFault fault = JsonFault::Malformed) const;
  JsonResult<void> enter(Container container);
  void push(Container container);
  // Enters a container that skip_value meets, under the skipped-nesting rule.
  JsonResult<void> enter_skipped(Container container);
  JsonResult<void> expect_literal(std::string_view literal);
  // Reads a string after its opening quote; appends the decoded text to `out`
  // unless it is null (skipping).
  JsonResult<void> scan_string(std::string* out);
  JsonResult<std::uint32_t> read_hex4();
  JsonResult<bool> next_member(char close, std::string_view eof_message,
                               std::string_view no_separator_message);
  JsonResult<bool> next_key_skipping();

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_limit_;
  SkippedNesting skipped_nesting_;
  std::vector<Container> open_;
  // Whether the innermost open container has yet to yield its first member.
  bool at_first_member_ = false;
};

}  // namespace marrowin
