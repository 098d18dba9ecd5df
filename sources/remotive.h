// Remotive: a saved search on a listing of remote jobs worldwide.
//
// The whole search text goes to the service as its query, unchecked and
// unsplit (the place part included). Every job of the answer becomes one
// posting marked remote; the employer is the job's own company.
//
//   auto postings = TRY(fetch_remotive(client, "rust @ Europe"));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.h"
#include "core/records/job_posting.h"
#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {

namespace remotive {

struct Job {
  std::int64_t id = 0;
  std::string url;
  std::string title;
  std::string company_name;
  std::optional<std::string> category;
  std::optional<std::string> job_type;  // words joined by "_", such as full_time
  std::optional<std::string> publication_date;
  std::optional<std::string> candidate_required_location;
  std::optional<std::string> description;  // HTML
};

struct Feed {
  std::vector<Job> jobs;
};

}  // namespace remotive

template <>
struct RecordOf<remotive::Job> {
  static constexpr std::string_view name = "Job";
  static constexpr auto fields =
      std::tuple{field("id", &remotive::Job::id, Reading::Required),
                 field("url", &remotive::Job::url, Reading::Required),
                 field("title", &remotive::Job::title, Reading::Required),
                 field("company_name", &remotive::Job::company_name, Reading::Required),
                 field("category", &remotive::Job::category, Reading::Optional),
                 field("job_type", &remotive::Job::job_type, Reading::Optional),
                 field("publication_date", &remotive::Job::publication_date, Reading::Optional),
                 field("candidate_required_location", &remotive::Job::candidate_required_location,
                       Reading::Optional),
                 field("description", &remotive::Job::description, Reading::Optional)};
};

template <>
struct RecordOf<remotive::Feed> {
  static constexpr std::string_view name = "Feed";
  static constexpr auto fields = std::tuple{field("jobs", &remotive::Feed::jobs, Reading::Default)};
};

// The complete body of a search answer.
JsonResult<remotive::Feed> read_remotive_feed(std::string_view body);

// The request address of a search text, sent as stored.
SourceResult<std::string> remotive_search_url(std::string_view search);

// Never nothing: every job of the listing is a remote posting.
JobPosting map_remotive_job(remotive::Job job, std::string_view search);

// One posting per job, in job order.
Postings map_remotive_jobs(std::vector<remotive::Job> jobs, std::string_view search);

SourceResult<Postings> fetch_remotive(HttpClient& client, std::string_view search);

}  // namespace marrowin
