// Himalayas: a job search of remote roles. A saved search is sent whole as
// the query; the answer's jobs become remote postings whose location names
// the places a job is restricted to, or "Anywhere".
//
//   auto postings = fetch_himalayas(client, "designer @ Berlin");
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
namespace himalayas {

// One job of the answer. The member names are the service's keys.
struct Job {
  std::optional<std::string> title;
  std::optional<std::string> companyName;
  std::optional<std::string> employmentType;
  std::optional<double> minSalary;
  std::optional<double> maxSalary;
  std::optional<std::string> salaryPeriod;
  std::optional<std::string> currency;
  std::vector<std::string> locationRestrictions;
  std::optional<std::string> description;  // HTML
  // A date text, Unix seconds, or any other value that gives no time.
  std::optional<JsonValue> pubDate;
  std::optional<std::string> applicationLink;
  std::optional<std::string> guid;
};

// The whole answer.
struct Feed {
  std::vector<Job> jobs;
};

}  // namespace himalayas

template <>
struct RecordOf<himalayas::Job> {
  using J = himalayas::Job;
  static constexpr std::string_view name = "Job";
  // A short array skips the location list, which has a default, and names
  // the position of the value it lacks.
  static constexpr ShortArrayLength short_array_length = ShortArrayLength::FirstMissingPosition;
  static constexpr auto fields =
      std::tuple{field("title", &J::title, Reading::Optional),
                 field("companyName", &J::companyName, Reading::Optional),
                 field("employmentType", &J::employmentType, Reading::Optional),
                 field("minSalary", &J::minSalary, Reading::Optional),
                 field("maxSalary", &J::maxSalary, Reading::Optional),
                 field("salaryPeriod", &J::salaryPeriod, Reading::Optional),
                 field("currency", &J::currency, Reading::Optional),
                 field("locationRestrictions", &J::locationRestrictions, Reading::Default),
                 field("description", &J::description, Reading::Optional),
                 field("pubDate", &J::pubDate, Reading::Optional),
                 field("applicationLink", &J::applicationLink, Reading::Optional),
                 field("guid", &J::guid, Reading::Optional)};
};

template <>
struct RecordOf<himalayas::Feed> {
  static constexpr std::string_view name = "Feed";
  static constexpr auto fields =
      std::tuple{field("jobs", &himalayas::Feed::jobs, Reading::Default)};
};

JsonResult<himalayas::Feed> read_himalayas_feed(std::string_view body);

// None when the job has no link to its page on the Himalayas site: `guid`
// when present, else `applicationLink`.
std::optional<JobPosting> map_himalayas_job(himalayas::Job job, std::string_view search);

SourceResult<Postings> fetch_himalayas(HttpClient& client, std::string_view search);

}  // namespace marrowin
