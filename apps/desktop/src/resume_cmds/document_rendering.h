// The documents typeset for the commands: one SVG per page for a preview,
// or the PDF with its page count. The typesetting worker serves one document
// at a time; callers run these on a worker thread, never the main thread.
//
//   RenderedPdf pdf = TRY(resume_pdf(doc, Template::Clean));
//   std::vector<std::string> pages = TRY(letter_pages(letter, Template::Modern));
#pragma once

#include <cstddef>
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

CommandResult<RenderedPdf> resume_pdf(const ResumeDoc& doc, Template design);
CommandResult<std::vector<std::string>> resume_pages(const ResumeDoc& doc, Template design);
CommandResult<RenderedPdf> letter_pdf(const LetterDoc& doc, Template design);
CommandResult<std::vector<std::string>> letter_pages(const LetterDoc& doc, Template design);

}  // namespace marrowin
