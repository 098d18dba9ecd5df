#include "ai/lib/json_lookup.h"

#include <limits>
#include <string>

#include "core/json/value.h"

namespace marrowin {

namespace {

const JsonValue* step(const JsonValue& value, std::string_view key) {
  if (!value.is_object())
    return nullptr;
  const auto it = value.find(std::string(key));
  return it == value.end() ? nullptr : &*it;
}

}  // namespace

const JsonValue* find_at(const JsonValue& value, JsonPath path) {
  const JsonValue* at = &value;
  for (const std::string_view key : path) {
    at = step(*at, key);
    if (at == nullptr)
      return nullptr;
  }
  return at;
}

std::optional<std::string_view> text_at(const JsonValue& value, JsonPath path) {
  const JsonValue* at = find_at(value, path);
  if (at == nullptr || !at->is_string())
    return std::nullopt;
  return std::string_view(at->get_ref<const std::string&>());
}

std::int64_t token_count_at(const JsonValue& value, JsonPath path) {
  const JsonValue* at = find_at(value, path);
  if (at == nullptr)
    return 0;
  if (at->is_number_integer() && !at->is_number_unsigned())
    return at->get<std::int64_t>();
  if (at->is_number_unsigned()) {
    const auto count = at->get<std::uint64_t>();
    if (count <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(count);
    }
  }
  return 0;
}

}  // namespace marrowin
