#include "core/records/json_io.h"

#include "core/json/unexpected.h"

namespace marrowin {

std::string expected_variants(const std::string_view* names, std::size_t count) {
  auto quoted = [](std::string_view name) { return "`" + std::string(name) + "`"; };
  if (count == 1)
    return quoted(names[0]);
  if (count == 2)
    return quoted(names[0]) + " or " + quoted(names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0)
      out += ", ";
    out += quoted(names[i]);
  }
  return out;
}

std::string unknown_variant_message(std::string_view text, const std::string_view* names,
                                    std::size_t count) {
  return "unknown variant `" + value_excerpt(text) + "`, expected " +
         expected_variants(names, count);
}

std::string missing_field_message(std::string_view key) {
  return "missing field `" + std::string(key) + "`";
}

std::string duplicate_field_message(std::string_view key) {
  return "duplicate field `" + std::string(key) + "`";
}

std::string invalid_length_message(std::size_t found, std::string_view struct_name,
                                   std::size_t field_count) {
  return "invalid length " + std::to_string(found) + ", expected struct " +
         std::string(struct_name) + " with " + std::to_string(field_count) + " elements";
}

std::string invalid_args_message(std::string_view key, std::string_view command,
                                 std::string_view detail) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(detail);
}

std::string missing_key_detail(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

// The field types that most records hold, compiled here once.
MARROWIN_INSTANTIATE_JSON_CODE(std::string);
MARROWIN_INSTANTIATE_JSON_CODE(std::optional<std::string>);
MARROWIN_INSTANTIATE_JSON_CODE(std::vector<std::string>);
MARROWIN_INSTANTIATE_JSON_CODE(bool);
MARROWIN_INSTANTIATE_JSON_CODE(std::int64_t);
MARROWIN_INSTANTIATE_JSON_CODE(std::optional<std::int64_t>);
MARROWIN_INSTANTIATE_JSON_CODE(double);
MARROWIN_INSTANTIATE_JSON_CODE(std::optional<double>);

}  // namespace marrowin
