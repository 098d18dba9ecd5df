#include "sources/remotive.h"

#include <algorithm>
#include <utility>

#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/search_address.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

constexpr std::string_view kResultLimit = "100";

std::string remote_location(const std::optional<std::string>& required_location) {
  if (!required_location)
    return "Remote";
  return "Remote \u00B7 " + *required_location;
}

std::string employment_type_words(std::string job_type) {
  std::ranges::replace(job_type, '_', ' ');
  return job_type;
}

}  // namespace

JsonResult<remotive::Feed> read_remotive_feed(std::string_view body) {
  return read_wire<remotive::Feed>(body);
}

SourceResult<std::string> remotive_search_url(std::string_view search) {
  std::string service = "https://";
  service += provider_hosts::kRemotiveApi;
  service += "/api/remote-jobs";
  return search_address(service,
                        {{"search", std::string(search)}, {"limit", std::string(kResultLimit)}});
}

JobPosting map_remotive_job(remotive::Job job, std::string_view search) {
  JobPosting posting;
  posting.source = provider_id(SourceProvider::Remotive);
  posting.board = std::string(search);
  posting.external_id = std::to_string(job.id);
  posting.url = std::move(job.url);
  posting.company = std::move(job.company_name);
  posting.title = std::move(job.title);
  posting.location = remote_location(job.candidate_required_location);
  posting.remote = true;
  if (job.job_type)
    posting.employment_type = employment_type_words(std::move(*job.job_type));
  posting.department = std::move(job.category);
  if (job.description)
    posting.description = html_to_text(*job.description);
  if (job.publication_date)
    posting.posted_at = parse_posted_date(*job.publication_date);
  return posting;
}

Postings map_remotive_jobs(std::vector<remotive::Job> jobs, std::string_view search) {
  Postings postings;
  postings.reserve(jobs.size());
  for (remotive::Job& job : jobs)
    postings.push_back(map_remotive_job(std::move(job), search));
  return postings;
}

SourceResult<Postings> fetch_remotive(HttpClient& client, std::string_view search) {
  std::string url = TRY(remotive_search_url(search));
  remotive::Feed feed =
      TRY(client.get_json(url, provider_hosts::kRemotiveAllowed, read_remotive_feed));
  return map_remotive_jobs(std::move(feed.jobs), search);
}

}  // namespace marrowin
