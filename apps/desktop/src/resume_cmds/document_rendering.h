// The documents typeset for the commands: one SVG per page for a preview,
// or the PDF with its page count. The typesetting worker serves one document
// at a time; callers run these on a worker thread, never the main thread.
// Each ends at once when `stop` is requested, the program's stop, so that a
// large document does not hold the program open.
//
//   RenderedPdf pdf = TRY(resume_pdf(doc, Template::Clean, ctx.state.stop.get_token()));
//   std::vector<std::string> pages = TRY(letter_pages(letter, Template::Modern, stop));
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/doc_template.h"
#include "core/records/letter_doc.h"
#include "core/records/resume_doc.h"

namespace marrowin {

struct RenderedPdf {
  std::string bytes;
  std::size_t pages = 0;
};

CommandResult<RenderedPdf> resume_pdf(const ResumeDoc& doc, Template design,
                                      const std::stop_token& stop);
CommandResult<std::vector<std::string>> resume_pages(const ResumeDoc& doc, Template design,
                                                     const std::stop_token& stop);
CommandResult<RenderedPdf> letter_pdf(const LetterDoc& doc, Template design,
                                      const std::stop_token& stop);
CommandResult<std::vector<std::string>> letter_pages(const LetterDoc& doc, Template design,
                                                     const std::stop_token& stop);

}  // namespace marrowin
