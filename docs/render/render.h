// Typesetting a letter or a resume with one of the two designs, to a PDF or
// to one SVG per page, and the one error text of this layer.
//
//   auto pdf = TRY(render_resume(doc, Template::Clean, OutputKind::Pdf));
//   write_file(path, pdf.parts[0]);
//   auto preview = TRY(render_letter(letter, Template::Modern, OutputKind::SvgPages));
//   preview.parts.size();  // the page count
//
// Renders are synchronous and may be called from several threads; they
// share one worker process (DocWorld), which serves them one at a time.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/records/doc_template.h"
#include "core/records/letter_doc.h"
#include "core/records/resume_doc.h"
#include "docs/render/doc_world.h"

namespace marrowin {

using RenderResult = Result<CompiledOutput, std::string>;

// Each ends at once once `stop` is requested (DocWorld::compile).
RenderResult render_letter(const LetterDoc& letter, Template design, OutputKind kind,
                           const std::stop_token& stop = {});
RenderResult render_resume(const ResumeDoc& resume, Template design, OutputKind kind,
                           const std::stop_token& stop = {});

// The template text compiled against the JSON text as "/data.json".
RenderResult compile_document(std::string_view template_text, std::string_view data_json,
                              OutputKind kind, const std::stop_token& stop = {});

// "couldn't lay out the document: " and the messages joined by "; ".
std::string layout_error_text(const std::vector<std::string>& messages);

}  // namespace marrowin
