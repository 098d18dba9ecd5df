#include "sources/workable.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sources/board_text.h"
#include "sources/posting_parts.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/wire.h"

namespace marrowin {
namespace workable {

struct Job {
  std::optional<std::string> title;
  std::optional<std::string> shortcode;
  std::optional<std::string> shortlink;
  std::optional<std::string> url;
  std::optional<std::string> employment_type;
  bool telecommuting = false;
  std::optional<std::string> department;
  std::optional<std::string> city;
  std::optional<std::string> country;
  std::optional<std::string> description;  // HTML
  std::optional<std::string> published_on;
  std::optional<std::string> created_at;
};

struct Widget {
  std::vector<Job> jobs;
};

}  // namespace workable

template <>
struct RecordOf<workable::Job> {
  static constexpr std::string_view name = "Job";
  static constexpr auto fields =
      std::tuple{field("title", &workable::Job::title, Reading::Optional),
                 field("shortcode", &workable::Job::shortcode, Reading::Optional),
                 field("shortlink", &workable::Job::shortlink, Reading::Optional),
                 field("url", &workable::Job::url, Reading::Optional),
                 field("employment_type", &workable::Job::employment_type, Reading::Optional),
                 field("telecommuting", &workable::Job::telecommuting, Reading::Default),
                 field("department", &workable::Job::department, Reading::Optional),
                 field("city", &workable::Job::city, Reading::Optional),
                 field("country", &workable::Job::country, Reading::Optional),
                 field("description", &workable::Job::description, Reading::Optional),
                 field("published_on", &workable::Job::published_on, Reading::Optional),
                 field("created_at", &workable::Job::created_at, Reading::Optional)};
};

template <>
struct RecordOf<workable::Widget> {
  static constexpr std::string_view name = "Widget";
  static constexpr auto fields =
      std::tuple{field("jobs", &workable::Widget::jobs, Reading::Default)};
};

namespace {

// "https://", the careers host and "/": a job link must begin with it.
const std::string& job_link_prefix() {
  static const std::string prefix = "https://" + std::string(provider_hosts::kWorkableApply) + "/";
  return prefix;
}

std::optional<std::string> job_link(const workable::Job& job) {
  const std::optional<std::string>& link = job.shortlink ? job.shortlink : job.url;
  if (!link || !link->starts_with(job_link_prefix()))
    return std::nullopt;
  return link;
}

// City, then country, each when not blank, as sent.
std::string place_text(const workable::Job& job) {
  std::vector<std::string> parts;
  for (const auto* part : {&job.city, &job.country}) {
    if (*part && !is_blank(**part))
      parts.push_back(**part);
  }
  return join_texts(parts, ", ");
}

// A further entry of a posting's link adds its place, unless the posting
// names it already. Joining to an empty location leaves a joiner in front,
// which goes.
void merge_place(JobPosting& posting, std::string_view place) {
  if (place.empty() || posting.location.find(place) != std::string::npos)
    return;
  const std::string merged = posting.location + std::string(kPlaceJoiner) + std::string(place);
  std::string_view merged_view = merged;
  while (merged_view.starts_with(kPlaceJoiner))
    merged_view.remove_prefix(kPlaceJoiner.size());
  posting.location = std::string(merged_view);
}

JobPosting new_posting(workable::Job job, std::string link, std::string_view place,
                       std::string_view slug, std::string_view company) {
  JobPosting out;
  out.source = provider_id(SourceProvider::Workable);
  out.board = std::string(slug);
  out.external_id = std::move(job.shortcode);
  out.url = std::move(link);
  out.company = std::string(company);
  out.title = job.title.value_or("");
  out.remote = job.telecommuting;
  out.location = out.remote ? with_remote_suffix(place) : std::string(place);
  out.employment_type = unless_empty(std::move(job.employment_type));
  out.department = unless_empty(std::move(job.department));
  out.description = job.description ? html_to_text(*job.description) : "";
  // A publication date that does not read is no reason to fall back on the
  // creation date.
  const std::optional<std::string>& date = job.published_on ? job.published_on : job.created_at;
  if (date)
    out.posted_at = parse_posted_date(*date);
  return out;
}

Postings map_workable_jobs(std::vector<workable::Job> jobs, std::string_view slug,
                           std::string_view company) {
  Postings postings;
  for (workable::Job& job : jobs) {
    std::optional<std::string> link = job_link(job);
    if (!link)
      continue;
    const std::string place = place_text(job);
    const auto same_link =
        std::find_if(postings.begin(), postings.end(),
                     [&](const JobPosting& known) { return known.url == *link; });
    if (same_link != postings.end()) {
      merge_place(*same_link, place);
      continue;
    }
    postings.push_back(new_posting(std::move(job), std::move(*link), place, slug, company));
  }
  return postings;
}

}  // namespace

SourceResult<Postings> fetch_workable(const BoardInput& input) {
  TRY(is_valid_slug(input.board));
  const std::string url =
      job_link_prefix() + "api/v1/widget/accounts/" + std::string(input.board) + "?details=true";
  auto widget = TRY(
      input.client.get_json(url, provider_hosts::kWorkableAllowed, read_wire<workable::Widget>));
  return map_workable_jobs(std::move(widget.jobs), input.board, input.company);
}

}  // namespace marrowin
