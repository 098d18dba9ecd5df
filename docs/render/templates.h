// The four document templates, compiled into the program as text: a cover
// letter and a resume, each in the Clean and the Modern design. They read
// their whole content from "/data.json"; no user text is ever part of a
// template's source. What the four share (contact entries that link to
// their addresses, rows that never break inside an item) is kept once, in
// templates/shared_definitions.typ.
//
//   std::string_view source = template_source(DocumentKind::Resume, Template::Modern);
#pragma once

#include <string_view>

#include "core/records/doc_template.h"

namespace marrowin {

enum class DocumentKind { Letter, Resume };

std::string_view template_source(DocumentKind kind, Template design);

}  // namespace marrowin
