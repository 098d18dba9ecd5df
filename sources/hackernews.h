// Hacker News: the comments of the latest monthly hiring thread. The thread
// is found among the newest stories of the account that posts it, by its
// title; each top-level comment whose first line reads
// "Company | Title | Place | ..." and that holds the saved search's keywords
// becomes a posting.
//
//   auto postings = fetch_hackernews(client, "rust engineer");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {
namespace hackernews {

// One story found by the search. The member names are the service's keys.
struct Hit {
  std::string objectID;
  std::optional<std::string> title;
};

// The search answer.
struct Search {
  std::vector<Hit> hits;
};

// A story or a comment, with its whole reply tree.
struct Item {
  std::optional<std::int64_t> id;
  std::optional<std::string> text;  // HTML
  std::optional<std::string> created_at;
  std::vector<Item> children;
};

}  // namespace hackernews

template <>
struct RecordOf<hackernews::Hit> {
  static constexpr std::string_view name = "Hit";
  static constexpr auto fields =
      std::tuple{field("objectID", &hackernews::Hit::objectID, Reading::Required),
                 field("title", &hackernews::Hit::title, Reading::Optional)};
};

template <>
struct RecordOf<hackernews::Search> {
  static constexpr std::string_view name = "Search";
  static constexpr auto fields =
      std::tuple{field("hits", &hackernews::Search::hits, Reading::Default)};
};

template <>
struct RecordOf<hackernews::Item> {
  using I = hackernews::Item;
  static constexpr std::string_view name = "Item";
  static constexpr auto fields =
      std::tuple{field("id", &I::id, Reading::Optional), field("text", &I::text, Reading::Optional),
                 field("created_at", &I::created_at, Reading::Optional),
                 field("children", &I::children, Reading::Default)};
};

JsonResult<hackernews::Search> read_hn_search(std::string_view body);
JsonResult<hackernews::Item> read_hn_item(std::string_view body);

// The first hit titled with "Who is hiring" (exact case) whose objectID is
// all digits, so that it can stand in the thread's address.
const hackernews::Hit* find_hiring_thread(const hackernews::Search& search);

// None for a deleted comment, one that misses a keyword of `search`, and one
// whose first line does not hold at least a company and a title between
// "|" separators.
std::optional<JobPosting> map_hackernews_comment(hackernews::Item comment, std::string_view search);

// At most two requests: the newest stories, then the chosen thread. No
// qualifying story is a success without postings.
SourceResult<Postings> fetch_hackernews(HttpClient& client, std::string_view search);

}  // namespace marrowin
