#include "docs/render/templates.h"

#include "core/base/embedded_file.h"

MARROWIN_DECLARE_EMBEDDED(marrowin_template_letter_clean)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_letter_modern)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_resume_clean)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_resume_modern)

namespace marrowin {

std::string_view template_source(DocumentKind kind, Template design) {
  const bool modern = design == Template::Modern;
  if (kind == DocumentKind::Letter) {
    return modern ? MARROWIN_EMBEDDED(marrowin_template_letter_modern)
                  : MARROWIN_EMBEDDED(marrowin_template_letter_clean);
  }
  return modern ? MARROWIN_EMBEDDED(marrowin_template_resume_modern)
                : MARROWIN_EMBEDDED(marrowin_template_resume_clean);
}

}  // namespace marrowin
