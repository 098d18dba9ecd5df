#include "docs/render/render.h"

#include "docs/letter.h"
#include "docs/render/templates.h"
#include "docs/resume.h"

namespace marrowin {

std::string layout_error_text(const std::vector<std::string>& messages) {
  std::string text = "couldn't lay out the document: ";
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (i > 0)
      text += "; ";
    text += messages[i];
  }
  return text;
}

RenderResult compile_document(std::string_view template_text, std::string_view data_json,
                              OutputKind kind, const std::stop_token& stop) {
  auto output = DocWorld::shared().compile(template_text, data_json, kind, stop);
  if (!output)
    return Err{layout_error_text(output.error())};
  return std::move(output).release_value();
}

RenderResult render_letter(const LetterDoc& letter, Template design, OutputKind kind,
                           const std::stop_token& stop) {
  return compile_document(template_source(DocumentKind::Letter, design), letter_json(letter), kind,
                          stop);
}

RenderResult render_resume(const ResumeDoc& resume, Template design, OutputKind kind,
                           const std::stop_token& stop) {
  return compile_document(template_source(DocumentKind::Resume, design), resume_doc_json(resume),
                          kind, stop);
}

}  // namespace marrowin
