// Greenhouse: a company's job board, fetched in one request with every
// job's description.
//
// The answer is read into the wire records below, which carry Greenhouse's
// own keys, and each job is mapped to a posting. A job without a public page
// (absolute_url missing or empty) is skipped; everything else is kept, also
// a job without a title.
//
//   auto postings = TRY(fetch_greenhouse(client, "acme", "Acme Inc."));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.h"
#include "core/json/value.h"
#include "core/records/job_posting.h"
#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {

namespace greenhouse {

// A location or a department.
struct Named {
  std::optional<std::string> name;
};

struct Job {
  JsonValue id;  // whatever the board sent: usually a number, sometimes text
  std::optional<std::string> title;
  std::optional<std::string> absolute_url;
  std::optional<Named> location;
  std::optional<std::string> first_published;
  std::optional<std::string> updated_at;
  std::optional<std::string> content;  // HTML, possibly entity-escaped as a whole
  std::vector<Named> departments;
};

struct Board {
  std::vector<Job> jobs;
};

}  // namespace greenhouse

template <>
struct RecordOf<greenhouse::Named> {
  static constexpr std::string_view name = "Named";
  static constexpr auto fields =
      std::tuple{field("name", &greenhouse::Named::name, Reading::Optional)};
};

template <>
struct RecordOf<greenhouse::Job> {
  static constexpr std::string_view name = "Job";
  static constexpr auto fields =
      std::tuple{field("id", &greenhouse::Job::id, Reading::Required),
                 field("title", &greenhouse::Job::title, Reading::Optional),
                 field("absolute_url", &greenhouse::Job::absolute_url, Reading::Optional),
                 field("location", &greenhouse::Job::location, Reading::Optional),
                 field("first_published", &greenhouse::Job::first_published, Reading::Optional),
                 field("updated_at", &greenhouse::Job::updated_at, Reading::Optional),
                 field("content", &greenhouse::Job::content, Reading::Optional),
                 field("departments", &greenhouse::Job::departments, Reading::Default)};
};

template <>
struct RecordOf<greenhouse::Board> {
  static constexpr std::string_view name = "Board";
  static constexpr auto fields =
      std::tuple{field("jobs", &greenhouse::Board::jobs, Reading::Default)};
};

// The complete body of a board answer.
JsonResult<greenhouse::Board> read_greenhouse_board(std::string_view body);

// The board's request address for a slug that passed is_valid_slug.
std::string greenhouse_board_url(std::string_view slug);

// Nothing for a job without a public page.
std::optional<JobPosting> map_greenhouse_job(greenhouse::Job job, std::string_view slug,
                                             std::string_view company);

SourceResult<Postings> fetch_greenhouse(HttpClient& client, std::string_view slug,
                                        std::string_view company);

}  // namespace marrowin
