#include "core/records/json_inputs.h"

#include "core/json/parse.h"

namespace marrowin {

JsonResult<JsonKind> ValueInput::kind() const {
  using Type = JsonValue::value_t;
  switch (value_->type()) {
    case Type::boolean:
      return JsonKind::Bool;
    case Type::number_unsigned:
    case Type::number_integer:
    case Type::number_float:
      return JsonKind::Number;
    case Type::string:
      return JsonKind::String;
    case Type::array:
      return JsonKind::Array;
    case Type::object:
      return JsonKind::Object;
    default:
      return JsonKind::Null;
  }
}

JsonResult<JsonNumber> ValueInput::number() const {
  if (value_->is_number_unsigned())
    return JsonNumber{value_->get<std::uint64_t>()};
  if (value_->is_number_integer())
    return JsonNumber{value_->get<std::int64_t>()};
  return JsonNumber{value_->get<double>()};
}

JsonResult<ValueInput::Elements> ValueInput::elements() const {
  return Elements(*value_);
}

JsonResult<ValueInput::Members> ValueInput::members() const {
  return Members(*value_);
}

JsonResult<JsonValue> TextInput::whole() const {
  return read_json_value(*reader_);
}

JsonResult<TextInput::Elements> TextInput::elements() const {
  TRY(reader_->begin_array());
  return Elements(*reader_);
}

JsonResult<TextInput::Members> TextInput::members() const {
  TRY(reader_->begin_object());
  return Members(*reader_);
}

JsonResult<std::optional<ValueInput>> ValueInput::Elements::next() {
  if (index_ >= array_->size())
    return std::optional<ValueInput>{};
  return std::optional<ValueInput>{ValueInput((*array_)[index_++])};
}

JsonError ValueInput::Elements::too_many() const {
  return JsonError{"invalid length " + std::to_string(array_->size()) +
                   ", expected fewer elements in array"};
}

JsonResult<std::optional<ValueInput::Member>> ValueInput::Members::next() {
  if (it_ == end_)
    return std::optional<Member>{};
  Member member{it_.key(), ValueInput(it_.value())};
  ++it_;
  return std::optional<Member>{member};
}

JsonError TextInput::invalid_type(std::string_view expected) const {
  auto describe = [&]() -> JsonResult<std::string> {
    switch (TRY(reader_->peek_kind())) {
      case JsonKind::Null:
        TRY(reader_->read_null());
        return describe_null();
      case JsonKind::Bool:
        return describe_bool(TRY(reader_->read_bool()));
      case JsonKind::Number:
        return describe_number(TRY(reader_->read_number()));
      case JsonKind::String:
        return describe_string(TRY(reader_->read_string()));
      case JsonKind::Array:
        return describe_sequence();
      case JsonKind::Object:
        return describe_map();
    }
    return describe_null();
  };
  auto found = describe();
  if (!found)
    return std::move(found).error();
  return reader_->error(invalid_type_message(*found, expected));
}

JsonResult<std::optional<TextInput>> TextInput::Elements::next() {
  if (ended_)
    return std::optional<TextInput>{};
  if (TRY(reader_->next_element()))
    return std::optional<TextInput>{TextInput(*reader_)};
  ended_ = true;
  return std::optional<TextInput>{};
}

JsonResult<std::optional<TextInput::Member>> TextInput::Members::next() {
  auto key = TRY(reader_->next_key());
  if (!key)
    return std::optional<Member>{};
  key_ = std::move(*key);
  return std::optional<Member>{Member{key_, TextInput(*reader_)}};
}

}  // namespace marrowin
