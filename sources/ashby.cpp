#include "sources/ashby.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sources/board_text.h"
#include "sources/collect.h"
#include "sources/posting_parts.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace ashby {

struct Secondary {
  std::optional<std::string> location;
};

struct Component {
  std::optional<std::string> compensationType;
  std::optional<std::string> interval;
  std::optional<std::string> currencyCode;
  std::optional<double> minValue;
  std::optional<double> maxValue;
};

struct Compensation {
  std::vector<Component> summaryComponents;
};

struct Job {
  std::optional<std::string> id;
  std::optional<std::string> title;
  std::optional<std::string> location;
  std::vector<Secondary> secondaryLocations;
  std::optional<std::string> department;
  std::optional<std::string> team;
  std::optional<bool> isRemote;
  std::optional<std::string> workplaceType;
  std::optional<std::string> employmentType;
  std::optional<std::string> jobUrl;
  std::optional<std::string> descriptionPlain;
  std::optional<std::string> descriptionHtml;
  std::optional<std::string> publishedAt;
  std::optional<bool> isListed;
  std::optional<Compensation> compensation;
};

struct Board {
  std::vector<Job> jobs;
};

}  // namespace ashby

template <>
struct RecordOf<ashby::Secondary> {
  static constexpr std::string_view name = "Secondary";
  static constexpr auto fields =
      std::tuple{field("location", &ashby::Secondary::location, Reading::Optional)};
};

template <>
struct RecordOf<ashby::Component> {
  static constexpr std::string_view name = "Component";
  static constexpr auto fields =
      std::tuple{field("compensationType", &ashby::Component::compensationType, Reading::Optional),
                 field("interval", &ashby::Component::interval, Reading::Optional),
                 field("currencyCode", &ashby::Component::currencyCode, Reading::Optional),
                 field("minValue", &ashby::Component::minValue, Reading::Optional),
                 field("maxValue", &ashby::Component::maxValue, Reading::Optional)};
};

template <>
struct RecordOf<ashby::Compensation> {
  static constexpr std::string_view name = "Compensation";
  static constexpr auto fields = std::tuple{
      field("summaryComponents", &ashby::Compensation::summaryComponents, Reading::Default)};
};

template <>
struct RecordOf<ashby::Job> {
  static constexpr std::string_view name = "Job";
  static constexpr auto fields =
      std::tuple{field("id", &ashby::Job::id, Reading::Optional),
                 field("title", &ashby::Job::title, Reading::Optional),
                 field("location", &ashby::Job::location, Reading::Optional),
                 field("secondaryLocations", &ashby::Job::secondaryLocations, Reading::Default),
                 field("department", &ashby::Job::department, Reading::Optional),
                 field("team", &ashby::Job::team, Reading::Optional),
                 field("isRemote", &ashby::Job::isRemote, Reading::Optional),
                 field("workplaceType", &ashby::Job::workplaceType, Reading::Optional),
                 field("employmentType", &ashby::Job::employmentType, Reading::Optional),
                 field("jobUrl", &ashby::Job::jobUrl, Reading::Optional),
                 field("descriptionPlain", &ashby::Job::descriptionPlain, Reading::Optional),
                 field("descriptionHtml", &ashby::Job::descriptionHtml, Reading::Optional),
                 field("publishedAt", &ashby::Job::publishedAt, Reading::Optional),
                 field("isListed", &ashby::Job::isListed, Reading::Optional),
                 field("compensation", &ashby::Job::compensation, Reading::Optional)};
};

template <>
struct RecordOf<ashby::Board> {
  static constexpr std::string_view name = "Board";
  static constexpr auto fields = std::tuple{field("jobs", &ashby::Board::jobs, Reading::Default)};
};

namespace {

// The main location, then each secondary location not yet named (exact
// comparison).
std::string ashby_location(const ashby::Job& job) {
  std::vector<std::string> places;
  if (job.location)
    places.push_back(*job.location);
  for (const ashby::Secondary& secondary : job.secondaryLocations) {
    if (secondary.location &&
        std::find(places.begin(), places.end(), *secondary.location) == places.end()) {
      places.push_back(*secondary.location);
    }
  }
  return join_places(places);
}

std::optional<std::string> salary_period(const std::optional<std::string>& interval) {
  if (!interval)
    return std::nullopt;
  for (const auto& [word, period] :
       {std::pair{"YEAR", "year"}, std::pair{"MONTH", "month"}, std::pair{"HOUR", "hour"}}) {
    if (interval->find(word) != std::string::npos)
      return period;
  }
  return interval;
}

// The first component of the type "Salary" alone gives the pay range.
std::optional<Salary> ashby_salary(const std::optional<ashby::Compensation>& compensation) {
  if (!compensation)
    return std::nullopt;
  const auto& components = compensation->summaryComponents;
  const auto salary = std::find_if(
      components.begin(), components.end(),
      [](const ashby::Component& component) { return component.compensationType == "Salary"; });
  if (salary == components.end())
    return std::nullopt;
  return Salary{salary->minValue, salary->maxValue, salary->currencyCode,
                salary_period(salary->interval)};
}

std::string ashby_description(const ashby::Job& job) {
  if (job.descriptionPlain && !is_blank(*job.descriptionPlain))
    return *job.descriptionPlain;
  if (job.descriptionHtml)
    return html_to_text(*job.descriptionHtml);
  return "";
}

std::optional<JobPosting> map_ashby_job(ashby::Job job, std::string_view slug,
                                        std::string_view company) {
  if (job.isListed == false || !job.jobUrl || job.jobUrl->empty())
    return std::nullopt;
  JobPosting out;
  out.source = provider_id(SourceProvider::Ashby);
  out.board = std::string(slug);
  out.external_id = job.id;
  out.url = *job.jobUrl;
  out.company = std::string(company);
  out.title = job.title.value_or("");
  out.location = ashby_location(job);
  out.remote =
      job.isRemote == true || job.workplaceType == "Remote" || mentions_remote(out.location);
  out.employment_type = job.employmentType;
  out.department = job.department ? job.department : job.team;
  out.description = ashby_description(job);
  out.salary = ashby_salary(job.compensation);
  if (job.publishedAt)
    out.posted_at = parse_posted_date(*job.publishedAt);
  return out;
}

}  // namespace

SourceResult<Postings> fetch_ashby(const BoardInput& input) {
  TRY(is_valid_slug(input.board));
  const std::string url = "https://" + std::string(provider_hosts::kAshbyApi) +
                          "/posting-api/job-board/" + std::string(input.board) +
                          "?includeCompensation=true";
  auto board =
      TRY(input.client.get_json(url, provider_hosts::kAshbyAllowed, read_wire<ashby::Board>));
  return collect_postings(std::move(board.jobs), [&](ashby::Job job) {
    return map_ashby_job(std::move(job), input.board, input.company);
  });
}

}  // namespace marrowin
