#include "apps/desktop/src/resume_cmds/document_rendering.h"

#include "docs/render/render.h"

namespace marrowin {
namespace {

CommandResult<RenderedPdf> as_pdf(RenderResult rendered) {
  CompiledOutput output = TRY(std::move(rendered));
  if (output.parts.empty())
    return Err{std::string("the typesetting engine returned no PDF")};
  return RenderedPdf{std::move(output.parts.front()), output.pages};
}

CommandResult<std::vector<std::string>> as_pages(RenderResult rendered) {
  CompiledOutput output = TRY(std::move(rendered));
  return std::move(output.parts);
}

}  // namespace

CommandResult<RenderedPdf> resume_pdf(const ResumeDoc& doc, Template design,
                                      const std::stop_token& stop) {
  return as_pdf(render_resume(doc, design, OutputKind::Pdf, stop));
}

CommandResult<std::vector<std::string>> resume_pages(const ResumeDoc& doc, Template design,
                                                     const std::stop_token& stop) {
  return as_pages(render_resume(doc, design, OutputKind::SvgPages, stop));
}

CommandResult<RenderedPdf> letter_pdf(const LetterDoc& doc, Template design,
                                      const std::stop_token& stop) {
  return as_pdf(render_letter(doc, design, OutputKind::Pdf, stop));
}

CommandResult<std::vector<std::string>> letter_pages(const LetterDoc& doc, Template design,
                                                     const std::stop_token& stop) {
  return as_pages(render_letter(doc, design, OutputKind::SvgPages, stop));
}

}  // namespace marrowin
