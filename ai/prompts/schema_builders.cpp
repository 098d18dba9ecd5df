#include "ai/prompts/schema_builders.h"

#include <string>

#include "core/json/value.h"

namespace marrowin {

JsonValue text_schema() {
  return JsonValue{{"type", "string"}};
}

JsonValue described(JsonValue schema, std::string_view description) {
  schema["description"] = std::string(description);
  return schema;
}

JsonValue list_schema(JsonValue items) {
  return JsonValue{{"type", "array"}, {"items", std::move(items)}};
}

JsonValue text_list_schema() {
  return list_schema(text_schema());
}

JsonValue enum_text_schema(std::initializer_list<std::string_view> values) {
  JsonValue allowed = JsonValue::array();
  for (const std::string_view value : values)
    allowed.push_back(std::string(value));
  return JsonValue{{"type", "string"}, {"enum", std::move(allowed)}};
}

JsonValue closed_object_schema(std::initializer_list<SchemaProperty> properties) {
  JsonValue members = JsonValue::object();
  JsonValue required = JsonValue::array();
  for (const auto& [key, schema] : properties) {
    members[std::string(key)] = schema;
    required.push_back(std::string(key));
  }
  return JsonValue{{"type", "object"},
                   {"properties", std::move(members)},
                   {"required", std::move(required)},
                   {"additionalProperties", false}};
}

}  // namespace marrowin
