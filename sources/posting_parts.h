// Pieces from which several board adapters build their postings: the place
// joiner and the texts made with it, blank tests, case mapping, and the
// collect step that maps records in answer order and drops the ones that
// give no posting.
//
//   join_places({"Berlin", "Munich"})  // "Berlin · Munich"
//   with_remote_suffix("Berlin")       // "Berlin · Remote"
//   collect_postings(std::move(jobs), [&](Job job) { return map_job(std::move(job)); });
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/job_posting.h"

namespace marrowin {

// A space, U+00B7 MIDDLE DOT and a space.
inline constexpr std::string_view kPlaceJoiner = " \xC2\xB7 ";

std::string join_texts(const std::vector<std::string>& parts, std::string_view joiner);

inline std::string join_places(const std::vector<std::string>& places) {
  return join_texts(places, kPlaceJoiner);
}

// "Remote" for no place, else the place followed by " · Remote".
std::string with_remote_suffix(std::string_view place);

// Reduces every run of equal neighbours (compared exactly) to one entry.
void dedup_adjacent(std::vector<std::string>& texts);

// Nothing but Unicode white space, or nothing at all.
bool is_blank(std::string_view text);

// No value for an empty text.
inline std::optional<std::string> unless_empty(std::optional<std::string> text) {
  if (text && text->empty())
    return std::nullopt;
  return text;
}

// Full Unicode upper-casing (a character may become several).
std::string upper_case(std::string_view text);

// The postings that `map` gives for `records`, in record order; a record
// that maps to nothing is skipped.
template <class Record, class Map>
std::vector<JobPosting> collect_postings(std::vector<Record> records, Map&& map) {
  std::vector<JobPosting> postings;
  for (Record& record : records) {
    if (std::optional<JobPosting> posting = map(std::move(record)))
      postings.push_back(std::move(*posting));
  }
  return postings;
}

}  // namespace marrowin
