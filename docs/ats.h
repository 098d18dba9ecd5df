// The readability check: reads a rendered resume PDF through its text layer,
// as an applicant-tracking system does, and reports what such a system would
// miss. It never fails; an unreadable PDF is simply a PDF with no text.
//
//   AtsReport report = ats_check(pdf_bytes, pages, doc, {"C++", "Kubernetes"});
//   report.coverage;   // 0.5 when one of the two keywords stands in the text
//   report.problems;   // sentences for the user, in the order of the checks
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/records/document_results.h"
#include "core/records/resume_doc.h"
#include "docs/pdf_text.h"
#include "docs/unicode_text.h"

namespace marrowin {

AtsReport ats_check(std::string_view pdf, std::size_t pages, const ResumeDoc& doc,
                    const std::vector<std::string>& keywords);

// Whether the lower-cased keyword stands in the (lower-case) text with no
// letter or digit touching either end.
bool contains_word(std::string_view text, std::string_view keyword);

// "Experience", "Skills", "Education": those the document has entries for
// whose lower-case form the normalized text lacks.
std::vector<std::string> missing_headings(std::string_view text, const ResumeDoc& doc);

// Whether the roles' companies read back in the document's order.
bool companies_in_order(std::string_view text, const ResumeDoc& doc);

std::vector<KeywordHit> keyword_hits(std::string_view text,
                                     const std::vector<std::string>& keywords);

}  // namespace marrowin
