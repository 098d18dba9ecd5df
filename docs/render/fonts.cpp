#include "docs/render/fonts.h"

#include <array>

#include "core/base/embedded_file.h"

MARROWIN_DECLARE_EMBEDDED(marrowin_font_inter_regular)
MARROWIN_DECLARE_EMBEDDED(marrowin_font_inter_italic)
MARROWIN_DECLARE_EMBEDDED(marrowin_font_inter_medium)
MARROWIN_DECLARE_EMBEDDED(marrowin_font_inter_semibold)
MARROWIN_DECLARE_EMBEDDED(marrowin_font_inter_bold)

namespace marrowin {

std::span<const EmbeddedFont> embedded_fonts() {
  static const std::array fonts{
      EmbeddedFont{"Inter Regular", MARROWIN_EMBEDDED(marrowin_font_inter_regular)},
      EmbeddedFont{"Inter Italic", MARROWIN_EMBEDDED(marrowin_font_inter_italic)},
      EmbeddedFont{"Inter Medium", MARROWIN_EMBEDDED(marrowin_font_inter_medium)},
      EmbeddedFont{"Inter SemiBold", MARROWIN_EMBEDDED(marrowin_font_inter_semibold)},
      EmbeddedFont{"Inter Bold", MARROWIN_EMBEDDED(marrowin_font_inter_bold)},
  };
  return fonts;
}

}  // namespace marrowin
