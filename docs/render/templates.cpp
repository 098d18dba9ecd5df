#include "docs/render/templates.h"

#include <string>

#include "core/base/embedded_file.h"

MARROWIN_DECLARE_EMBEDDED(marrowin_template_shared_definitions)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_letter_clean)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_letter_modern)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_resume_clean)
MARROWIN_DECLARE_EMBEDDED(marrowin_template_resume_modern)

namespace marrowin {
namespace {

// The engine compiles one source file and a template may import nothing, so
// the definitions all four share are set into each after its first line, the
// comment that names it.
std::string with_shared_definitions(std::string_view design) {
  const std::size_t first_line = design.find('\n') + 1;
  std::string source(design.substr(0, first_line));
  source += MARROWIN_EMBEDDED(marrowin_template_shared_definitions);
  source += design.substr(first_line);
  return source;
}

}  // namespace

std::string_view template_source(DocumentKind kind, Template design) {
  static const std::string letter_clean =
      with_shared_definitions(MARROWIN_EMBEDDED(marrowin_template_letter_clean));
  static const std::string letter_modern =
      with_shared_definitions(MARROWIN_EMBEDDED(marrowin_template_letter_modern));
  static const std::string resume_clean =
      with_shared_definitions(MARROWIN_EMBEDDED(marrowin_template_resume_clean));
  static const std::string resume_modern =
      with_shared_definitions(MARROWIN_EMBEDDED(marrowin_template_resume_modern));
  const bool modern = design == Template::Modern;
  if (kind == DocumentKind::Letter)
    return modern ? letter_modern : letter_clean;
  return modern ? resume_modern : resume_clean;
}

}  // namespace marrowin
