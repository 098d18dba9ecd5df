#include "sources/remoteok.h"

#include <utility>

#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "core/json/writer.h"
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
// The job pages live on the host that serves the listing.
constexpr std::string_view kJobPagePrefix = hosts::kJoined<kHttps, hosts::kRemoteOk, kSlash>;

bool is_job_page(std::string_view url) {
  return full_lowercase(url).starts_with(kJobPagePrefix);
}

// The id's compact JSON text without the quotes around it, so that the text
// "123" and the number 123 give the same identifier.
std::string identifier_text(const JsonValue& id) {
  std::string text = json_text(id);
  const std::size_t first = text.find_first_not_of('"');
  if (first == std::string::npos)
    return {};
  const std::size_t last = text.find_last_not_of('"');
  return text.substr(first, last - first + 1);
}

// What the keyword filter searches: the title, the tags and the description.
std::string filter_text(const remoteok::Job& job, std::string_view description) {
  std::string text = *job.position;
  text += ' ';
  text += join_texts(job.tags, " ");
  text += ' ';
  text += description;
  return text;
}

// A bound counts only above zero; the listing writes 0 for "not given".
std::optional<double> counted_bound(std::optional<double> bound) {
  if (bound && *bound > 0)
    return bound;
  return std::nullopt;
}

std::optional<Salary> salary_of(const remoteok::Job& job) {
  const std::optional<double> min = counted_bound(job.salary_min);
  const std::optional<double> max = counted_bound(job.salary_max);
  if (!min && !max)
    return std::nullopt;
  return Salary{min, max, "USD", "year"};
}

}  // namespace

JsonResult<std::vector<JsonValue>> read_remoteok_listing(std::string_view body) {
  return read_wire<std::vector<JsonValue>>(body);
}

JsonResult<remoteok::Job> read_remoteok_job_value(JsonValue element) {
  return read_wire_value<remoteok::Job>(element);
}

std::optional<JobPosting> map_remoteok_job(remoteok::Job job, std::string_view search) {
  if (!job.url || !is_job_page(*job.url))
    return std::nullopt;
  if (!job.position || is_blank(*job.position))
    return std::nullopt;
  std::string description = job.description ? html_to_text(*job.description) : std::string();
  if (!matches_keywords(filter_text(job, description), search))
    return std::nullopt;

  JobPosting posting;
  posting.source = provider_id(SourceProvider::RemoteOk);
  posting.board = std::string(search);
  if (job.id)
    posting.external_id = identifier_text(*job.id);
  posting.url = std::move(*job.url);
  posting.company = std::move(job.company).value_or("");
  posting.title = std::move(*job.position);
  posting.location = "Remote";
  if (job.location && !is_blank(*job.location)) {
    posting.location += kPlaceJoiner;
    posting.location += *job.location;
  }
  posting.remote = true;
  posting.description = std::move(description);
  posting.salary = salary_of(job);
  posting.posted_at = job.date ? parse_posted_date(*job.date) : std::nullopt;
  return posting;
}

SourceResult<Postings> fetch_remoteok(HttpClient& client, std::string_view search) {
  TRY(is_valid_search(search));
  // The service has no search of its own: the whole listing comes back.
  const std::string url = service_url(hosts::kRemoteOk, "/api", {});
  std::vector<JsonValue> listing =
      TRY(client.get_json(url, hosts::kRemoteOkAllowed, read_remoteok_listing));
  Postings postings;
  for (JsonValue& element : listing) {
    auto job = read_remoteok_job_value(std::move(element));
    if (!job)
      continue;  // an element of another shape is dropped alone
    if (auto posting = map_remoteok_job(job.release_value(), search))
      postings.push_back(std::move(*posting));
  }
  return postings;
}

}  // namespace marrowin
