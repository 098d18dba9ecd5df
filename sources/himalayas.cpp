#include "sources/himalayas.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>

#include "sources/board_text.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/search_service.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

namespace hosts = provider_hosts;

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kSlash = "/";
// Every job page lives on the site itself; a link anywhere else, or over
// plain http, is not taken.
constexpr std::string_view kSitePrefix = hosts::kJoined<kHttps, hosts::kHimalayasApi, kSlash>;

std::optional<std::string> site_link(himalayas::Job& job) {
  std::optional<std::string>& link = job.guid ? job.guid : job.applicationLink;
  if (!link || !link->starts_with(kSitePrefix))
    return std::nullopt;
  return std::move(*link);
}

// Whole seconds since 1970, when they fall within the calendar's years.
std::optional<Timestamp> from_unix_seconds(std::int64_t seconds) {
  return within_calendar_range(std::chrono::sys_seconds{std::chrono::seconds{seconds}});
}

// A text is read as a date; a whole number without fraction or exponent as
// Unix seconds; anything else gives no time.
std::optional<Timestamp> publication_time(const std::optional<JsonValue>& date) {
  if (!date)
    return std::nullopt;
  if (date->is_string())
    return parse_posted_date(date->get_ref<const std::string&>());
  if (date->is_number_unsigned()) {
    const auto seconds = date->get<std::uint64_t>();
    if (seconds > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return from_unix_seconds(static_cast<std::int64_t>(seconds));
  }
  if (date->is_number_integer())
    return from_unix_seconds(date->get<std::int64_t>());
  return std::nullopt;
}

std::string restriction_text(const std::vector<std::string>& restrictions) {
  if (restrictions.empty())
    return "Anywhere";
  return join_texts(restrictions, ", ");
}

std::optional<Salary> salary_of(himalayas::Job& job) {
  if (!job.minSalary && !job.maxSalary)
    return std::nullopt;
  std::optional<std::string> period = std::move(job.salaryPeriod);
  if (period == "annual")
    period = "year";
  return Salary{job.minSalary, job.maxSalary, std::move(job.currency), std::move(period)};
}

}  // namespace

JsonResult<himalayas::Feed> read_himalayas_feed(std::string_view body) {
  return read_wire<himalayas::Feed>(body);
}

std::optional<JobPosting> map_himalayas_job(himalayas::Job job, std::string_view search) {
  std::optional<std::string> url = site_link(job);
  if (!url)
    return std::nullopt;
  JobPosting posting;
  posting.source = provider_id(SourceProvider::Himalayas);
  posting.board = std::string(search);
  posting.url = std::move(*url);
  posting.company = std::move(job.companyName).value_or("");
  posting.title = std::move(job.title).value_or("");
  posting.location = std::string("Remote") + std::string(kPlaceJoiner) +
                     restriction_text(job.locationRestrictions);
  posting.remote = true;
  posting.employment_type = std::move(job.employmentType);
  posting.description = job.description ? html_to_text(*job.description) : std::string();
  posting.salary = salary_of(job);
  posting.posted_at = publication_time(job.pubDate);
  return posting;
}

SourceResult<Postings> fetch_himalayas(HttpClient& client, std::string_view search) {
  TRY(is_valid_search(search));
  // The whole search goes as the query, place part and at sign included.
  const std::string url = service_url(hosts::kHimalayasApi, "/jobs/api/search",
                                      {{"q", std::string(search)}, {"limit", "100"}});
  himalayas::Feed feed = TRY(client.get_json(url, hosts::kHimalayasAllowed, read_himalayas_feed));
  return collect_postings(std::move(feed.jobs), [&](himalayas::Job job) {
    return map_himalayas_job(std::move(job), search);
  });
}

}  // namespace marrowin
