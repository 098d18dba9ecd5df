// The building blocks of the answer schemas, so that each schema reads as
// the data it is. The provider receives every object with its members in
// ascending key order (the JSON value keeps them so); "required" and "enum"
// lists keep the order given here.
//
//   closed_object_schema({{"name", text_schema()}, {"tags", text_list_schema()}});
//   // {"additionalProperties":false,"properties":{...},"required":["name","tags"],
//   //  "type":"object"}
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/json/value_fwd.h"

namespace marrowin {

using SchemaProperty = std::pair<std::string_view, JsonValue>;

// {"type": "string"}
JsonValue text_schema();

// The schema with a "description" added.
JsonValue described(JsonValue schema, std::string_view description);

// An array of `items`.
JsonValue list_schema(JsonValue items);

// An array of texts.
JsonValue text_list_schema();

// A text that must be one of `values`, in this order.
JsonValue enum_text_schema(std::initializer_list<std::string_view> values);

// An object with exactly these properties, all required in the order given,
// and no others.
JsonValue closed_object_schema(std::initializer_list<SchemaProperty> properties);

}  // namespace marrowin
