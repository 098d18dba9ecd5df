// The choice between the two document designs, passed beside a letter or a
// resume and kept as its name in the `template` column of the stored
// versions.
//
//   Template t = TRY(take_arg<Template>(args, "template", "letter_save"));
//   bind(column, enum_name(t));                  // stored as "clean" or "modern"
//   Template back = template_from_stored(text);  // any other text reads as clean
#pragma once

#include <string_view>

#include "core/records/record.h"

namespace marrowin {

enum class Template { Clean, Modern };

template <>
struct EnumOf<Template> {
  static constexpr std::array<std::string_view, 2> names{"clean", "modern"};
};

// The stored text back as a design: exactly "modern" is the modern design,
// and every other text, whatever wrote it, falls back to the plain one
// rather than failing the load.
Template template_from_stored(std::string_view text);

}  // namespace marrowin
