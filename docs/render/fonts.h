// The five Inter 4.001 faces (Regular, Italic, Medium, SemiBold, Bold) that
// the program carries inside its executable and hands to the typesetting
// engine. The bytes are referenced in place, never copied.
//
//   for (const EmbeddedFont& font : embedded_fonts()) send(font.bytes);
#pragma once

#include <span>
#include <string_view>

namespace marrowin {

struct EmbeddedFont {
  std::string_view name;   // "Inter Regular"
  std::string_view bytes;  // the TrueType file
};

// In the engine's font order: Regular, Italic, Medium, SemiBold, Bold.
std::span<const EmbeddedFont> embedded_fonts();

}  // namespace marrowin
