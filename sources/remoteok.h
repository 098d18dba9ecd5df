// Remote OK: a job board of remote roles without a search of its own. The
// whole current listing is fetched and filtered here by the saved search's
// keywords. The listing is read element by element, so that one odd element
// (a notice, a job of another shape) costs only itself.
//
//   auto postings = fetch_remoteok(client, "rust @ Europe");  // "Europe" is not used
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/value.h"
#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {
namespace remoteok {

// One element of the listing. The member names are the service's keys.
struct Job {
  std::optional<JsonValue> id;  // a text, a number or any other value
  std::optional<std::string> url;
  std::optional<std::string> position;
  std::optional<std::string> company;
  std::optional<std::string> location;
  std::optional<std::string> description;  // HTML
  std::optional<std::string> date;
  std::vector<std::string> tags;
  std::optional<double> salary_min;
  std::optional<double> salary_max;
};

}  // namespace remoteok

template <>
struct RecordOf<remoteok::Job> {
  using J = remoteok::Job;
  static constexpr std::string_view name = "Job";
  static constexpr auto fields =
      std::tuple{field("id", &J::id, Reading::Optional),
                 field("url", &J::url, Reading::Optional),
                 field("position", &J::position, Reading::Optional),
                 field("company", &J::company, Reading::Optional),
                 field("location", &J::location, Reading::Optional),
                 field("description", &J::description, Reading::Optional),
                 field("date", &J::date, Reading::Optional),
                 field("tags", &J::tags, Reading::Default),
                 field("salary_min", &J::salary_min, Reading::Optional),
                 field("salary_max", &J::salary_max, Reading::Optional)};
};

// The listing as one JSON array of values; anything else fails. An object
// that repeats a key keeps its last value.
JsonResult<std::vector<JsonValue>> read_remoteok_listing(std::string_view body);

// One element of the listing: an object (or the array of its values in key
// order); null, a text, a number or a boolean fails, as does a key holding a
// value of the wrong kind.
JsonResult<remoteok::Job> read_remoteok_job_value(JsonValue element);

// None for a job without a link to its Remote OK page or without a title,
// and for one whose title, tags and description miss a keyword of `search`.
std::optional<JobPosting> map_remoteok_job(remoteok::Job job, std::string_view search);

SourceResult<Postings> fetch_remoteok(HttpClient& client, std::string_view search);

}  // namespace marrowin
