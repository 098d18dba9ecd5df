// What the fetches of the job search services share: the request address
// with its form-encoded query, the collect step that maps every record of an
// answer and keeps the postings it gives, and the small text joins that
// several adapters use.
//
//   std::string url = service_url(provider_hosts::kPlatsbankenApi, "/search",
//                                 {{"q", "developer Malmö"}, {"limit", "100"}});
//   // "https://jobsearch.api.jobtechdev.se/search?q=developer+Malm%C3%B6&limit=100"
//   Postings postings = collect_postings(std::move(feed.jobs), [&](himalayas::Job job) {
//     return map_himalayas_job(std::move(job), search);
//   });
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/job_posting.h"
#include "core/url/form_urlencoded.h"

namespace marrowin {

// The place joiner: a space, U+00B7 MIDDLE DOT and a space.
inline constexpr std::string_view kPlaceJoiner = " \xC2\xB7 ";

// "https://", the host, the path, then "?" and the pairs form-encoded in the
// order given (a space as "+", an at sign as "%40", other bytes outside
// ASCII percent-encoded). Without pairs there is no "?".
std::string service_url(std::string_view host, std::string_view path,
                        const std::vector<FormPair>& query);

// The keywords of a saved search, then one space and its place when it has
// one: the one query text of services that take no separate place.
std::string keywords_then_place(std::string_view search);

// Whether every character is an ASCII digit; true for the empty text.
bool is_ascii_digits(std::string_view text);

// The texts with `separator` between each two; empty for no texts.
std::string join_texts(const std::vector<std::string>& texts, std::string_view separator);

// Maps every record, in answer order, and keeps the postings that result:
// a record that maps to none is skipped without a trace.
template <class Record, class Map>
std::vector<JobPosting> collect_postings(std::vector<Record> records, const Map& map) {
  std::vector<JobPosting> postings;
  for (Record& record : records) {
    if (std::optional<JobPosting> posting = map(std::move(record)))
      postings.push_back(std::move(*posting));
  }
  return postings;
}

}  // namespace marrowin
