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

// `JobId` is the job's id where the request needs one, an optional id where
// it may go without.
template <class Doc, class JobId>
struct ExportRequest {
  JobId job_id{};
  Doc doc;
  Template template_ = Template::Clean;
  std::string path;
};

// Absent or null `job_id`: the base resume. In the array form it must still
// be given, as null.
using ResumeExportRequest = ExportRequest<ResumeDoc, std::optional<std::int64_t>>;
using LetterExportRequest = ExportRequest<LetterDoc, std::int64_t>;

template <class Doc, class JobId>
struct RecordOf<ExportRequest<Doc, JobId>> {
  using Request = ExportRequest<Doc, JobId>;
  static constexpr std::string_view name = "ExportRequest";
  static constexpr auto fields =
      std::tuple{field("job_id", &Request::job_id,
                       is_optional<JobId>::value ? Reading::Optional : Reading::Required),
                 field("doc", &Request::doc), field("template", &Request::template_),
                 field("path", &Request::path)};
};

}  // namespace marrowin
