#include "core/json/parse.h"

#include <vector>

namespace marrowin {
namespace {

JsonValue number_value(const JsonNumber& number) {
  return std::visit([](auto n) { return JsonValue(n); }, number);
}

}  // namespace

JsonResult<JsonValue> read_json_value(JsonReader& reader) {
  JsonValue root;
  // The open containers, innermost last. Pointers stay valid: a container
  // gets no new member while a child of it is being filled.
  std::vector<JsonValue*> open;
  std::string pending_key;

  // Places a finished or newly opened value under the innermost container.
  auto place = [&](JsonValue&& value) -> JsonValue* {
    if (open.empty()) {
      root = std::move(value);
      return &root;
    }
    JsonValue& parent = *open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    JsonValue& slot = parent[pending_key];
    slot = std::move(value);
    return &slot;
  };

  while (true) {
    switch (TRY(reader.peek_kind())) {
      case JsonKind::Null:
        TRY(reader.read_null());
        place(JsonValue(nullptr));
        break;
      case JsonKind::Bool:
        place(JsonValue(TRY(reader.read_bool())));
        break;
      case JsonKind::Number:
        place(number_value(TRY(reader.read_number())));
        break;
      case JsonKind::String:
        place(JsonValue(TRY(reader.read_string())));
        break;
      case JsonKind::Array:
        TRY(reader.begin_array());
        open.push_back(place(JsonValue::array()));
        break;
      case JsonKind::Object:
        TRY(reader.begin_object());
        open.push_back(place(JsonValue::object()));
        break;
    }
    // Find the next value to read, closing finished containers.
    while (!open.empty()) {
      if (open.back()->is_array()) {
        if (TRY(reader.next_element()))
          break;
        open.pop_back();
        continue;
      }
      auto key = TRY(reader.next_key());
      if (key) {
        pending_key = std::move(*key);
        break;
      }
      open.pop_back();
    }
    if (open.empty())
      return root;
  }
}

JsonResult<JsonValue> parse_json(std::string_view text) {
  JsonReader reader(text);
  JsonValue value = TRY(read_json_value(reader));
  TRY(reader.finish());
  return value;
}

}  // namespace marrowin
