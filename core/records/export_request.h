// The argument "req" of the two export commands: a document, the design to
// render it with and the path the user chose. Both forms show the name
// "ExportRequest" in their errors and take the same four keys; the letter
// belongs to a job, the resume to a job or, without `job_id`, to none.
//
//   auto req = TRY(take_arg<LetterExportRequest>(args, "req", "letter_export"));
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/records/doc_template.h"
#include "core/records/letter_doc.h"
#include "core/records/record.h"
#include "core/records/resume_doc.h"

namespace marrowin {

struct LetterExportRequest {
  std::int64_t job_id = 0;
  LetterDoc doc;
  Template template_ = Template::Clean;
  std::string path;
};

template <>
struct RecordOf<LetterExportRequest> {
  static constexpr std::string_view name = "ExportRequest";
  static constexpr auto fields = std::tuple{field("job_id", &LetterExportRequest::job_id),
                                            field("doc", &LetterExportRequest::doc),
                                            field("template", &LetterExportRequest::template_),
                                            field("path", &LetterExportRequest::path)};
};

struct ResumeExportRequest {
  // Absent or null: the base resume. In the array form it must still be
  // given, as null.
  std::optional<std::int64_t> job_id;
  ResumeDoc doc;
  Template template_ = Template::Clean;
  std::string path;
};

template <>
struct RecordOf<ResumeExportRequest> {
  static constexpr std::string_view name = "ExportRequest";
  static constexpr auto fields = std::tuple{
      field("job_id", &ResumeExportRequest::job_id, Reading::Optional),
      field("doc", &ResumeExportRequest::doc), field("template", &ResumeExportRequest::template_),
      field("path", &ResumeExportRequest::path)};
};

}  // namespace marrowin
