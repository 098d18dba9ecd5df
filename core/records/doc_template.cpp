#include "core/records/doc_template.h"

namespace marrowin {

Template template_from_stored(std::string_view text) {
  return text == enum_name(Template::Modern) ? Template::Modern : Template::Clean;
}

}  // namespace marrowin
