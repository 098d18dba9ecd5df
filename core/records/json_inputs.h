// The two inputs a record is read from, an in-memory JSON value and JSON
// text, behind one interface.
//
// ValueInput reads an in-memory JSON value: object keys come in ascending
// byte order and never repeat, errors carry no position, and an array that
// is too long is "invalid length {n}, expected fewer elements in array".
// TextInput reads JSON text through the pull reader: keys come in the order
// of the text (so a repeat can be seen), every error carries its position,
// and an array that is too long is "trailing characters".
//
// The generic readers of records/json_io.h are written once against this
// interface (kind, scalars, elements, members, skip, whole values, errors).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/reader.h"
#include "core/json/unexpected.h"
#include "core/json/value.h"

namespace marrowin {

class ValueInput {
 public:
  explicit ValueInput(const JsonValue& value) : value_(&value) {}

  JsonResult<JsonKind> kind() const;
  JsonResult<void> null() const { return {}; }
  JsonResult<bool> boolean() const { return value_->get<bool>(); }
  JsonResult<JsonNumber> number() const;
  JsonResult<std::string> string() const { return value_->get<std::string>(); }
  JsonResult<JsonValue> whole() const { return *value_; }
  JsonResult<void> skip() const { return {}; }
  JsonError invalid_type(std::string_view expected) const {
    return JsonError{invalid_type_message(describe_value(*value_), expected)};
  }
  JsonError error(std::string message) const { return JsonError{std::move(message)}; }

  class Elements;
  struct Member;
  class Members;

  JsonResult<Elements> elements() const;
  JsonResult<Members> members() const;

 private:
  const JsonValue* value_;
};

class ValueInput::Elements {
 public:
  explicit Elements(const JsonValue& array) : array_(&array) {}
  JsonResult<std::optional<ValueInput>> next();
  JsonError too_many() const;

 private:
  const JsonValue* array_;
  std::size_t index_ = 0;
};

struct ValueInput::Member {
  std::string_view key;
  ValueInput value;
};

class ValueInput::Members {
 public:
  explicit Members(const JsonValue& object)
      : it_(object.begin()), end_(object.end()), size_(object.size()) {}
  JsonResult<std::optional<Member>> next();
  // An in-memory object knows its size before it is read.
  std::optional<std::size_t> known_size() const { return size_; }

 private:
  JsonValue::const_iterator it_, end_;
  std::size_t size_;
};

class TextInput {
 public:
  explicit TextInput(JsonReader& reader) : reader_(&reader) {}

  JsonResult<JsonKind> kind() const { return reader_->peek_kind(); }
  JsonResult<void> null() const { return reader_->read_null(); }
  JsonResult<bool> boolean() const { return reader_->read_bool(); }
  JsonResult<JsonNumber> number() const { return reader_->read_number(); }
  JsonResult<std::string> string() const { return reader_->read_string(); }
  // The value at the reader, whatever its kind, built in memory.
  JsonResult<JsonValue> whole() const;
  JsonResult<void> skip() const { return reader_->skip_value(); }
  // Reads the offending value to describe it; a value that does not even
  // read gives its own syntax error instead.
  JsonError invalid_type(std::string_view expected) const;
  JsonError error(std::string message) const { return reader_->error(message); }

  class Elements;
  struct Member;
  class Members;

  JsonResult<Elements> elements() const;
  JsonResult<Members> members() const;

 private:
  JsonReader* reader_;
};

class TextInput::Elements {
 public:
  explicit Elements(JsonReader& reader) : reader_(&reader) {}
  JsonResult<std::optional<TextInput>> next();
  JsonError too_many() const { return reader_->error("trailing characters"); }

 private:
  JsonReader* reader_;
  bool ended_ = false;
};

struct TextInput::Member {
  std::string_view key;
  TextInput value;
};

class TextInput::Members {
 public:
  explicit Members(JsonReader& reader) : reader_(&reader) {}
  JsonResult<std::optional<Member>> next();
  std::optional<std::size_t> known_size() const { return std::nullopt; }

 private:
  JsonReader* reader_;
  std::string key_;
};

}  // namespace marrowin
