#include "sources/hackernews.h"

#include <utility>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/search_service.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

namespace hosts = provider_hosts;

constexpr std::string_view kThreadTitle = "Who is hiring";
// The ten newest stories of the account that posts the hiring threads. The
// comma stays as it is: the search service reads it as a list of tags.
constexpr std::string_view kNewestThreadsQuery = "tags=story,author_whoishiring&hitsPerPage=10";
constexpr std::size_t kMaxPlaces = 2;
// Longer pieces of the first line are prose, not a place.
constexpr std::size_t kMaxPlaceBytes = 59;

// The first line of the text, trimmed.
std::string_view header_line(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return trim_white_space(line);
}

// A piece with every run of white space made one space.
std::string single_spaced(std::string_view piece) {
  std::vector<std::string> words;
  for (std::string_view word : split_white_space(piece))
    words.emplace_back(word);
  return join_texts(words, " ");
}

// The non-empty pieces between "|", each single-spaced.
std::vector<std::string> header_parts(std::string_view header) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin <= header.size()) {
    std::size_t end = header.find('|', begin);
    if (end == std::string_view::npos)
      end = header.size();
    std::string part = single_spaced(header.substr(begin, end - begin));
    if (!part.empty())
      parts.push_back(std::move(part));
    begin = end + 1;
  }
  return parts;
}

// Up to two of the pieces after company and title that are short enough to
// be places, joined.
std::string places_of(const std::vector<std::string>& parts) {
  std::vector<std::string> places;
  for (std::size_t i = 2; i < parts.size() && places.size() < kMaxPlaces; ++i) {
    if (parts[i].size() <= kMaxPlaceBytes)
      places.push_back(parts[i]);
  }
  return join_texts(places, kPlaceJoiner);
}

std::string item_page(std::int64_t id) {
  std::string url = "https://";
  url += hosts::kHackerNewsItems;
  url += "/item?id=";
  url += std::to_string(id);
  return url;
}

}  // namespace

JsonResult<hackernews::Search> read_hn_search(std::string_view body) {
  return read_wire<hackernews::Search>(body);
}

JsonResult<hackernews::Item> read_hn_item(std::string_view body) {
  return read_wire<hackernews::Item>(body);
}

const hackernews::Hit* find_hiring_thread(const hackernews::Search& search) {
  for (const hackernews::Hit& hit : search.hits) {
    if (hit.title && hit.title->find(kThreadTitle) != std::string::npos &&
        is_ascii_digits(hit.objectID))
      return &hit;
  }
  return nullptr;
}

std::optional<JobPosting> map_hackernews_comment(hackernews::Item comment,
                                                 std::string_view search) {
  if (!comment.id || !comment.text)
    return std::nullopt;
  std::string text = html_to_text(*comment.text);
  if (!matches_keywords(text, search) || text.empty())
    return std::nullopt;
  const std::string_view header = header_line(text);
  std::vector<std::string> parts = header_parts(header);
  if (parts.size() < 2)
    return std::nullopt;

  JobPosting posting;
  posting.source = provider_id(SourceProvider::HackerNews);
  posting.board = std::string(search);
  posting.external_id = std::to_string(*comment.id);
  posting.url = item_page(*comment.id);
  posting.location = places_of(parts);
  posting.company = std::move(parts[0]);
  posting.title = std::move(parts[1]);
  // The whole first line: a thread's posters often write "Remote" in a
  // piece that is too long to be a place.
  posting.remote = mentions_remote(header);
  posting.posted_at = comment.created_at ? parse_posted_date(*comment.created_at) : std::nullopt;
  posting.description = std::move(text);
  return posting;
}

SourceResult<Postings> fetch_hackernews(HttpClient& client, std::string_view search) {
  TRY(is_valid_search(search));
  std::string url = service_url(hosts::kHackerNewsSearchApi, "/api/v1/search_by_date", {});
  url += '?';
  url += kNewestThreadsQuery;
  const hackernews::Search stories =
      TRY(client.get_json(url, hosts::kHackerNewsAllowed, read_hn_search));
  const hackernews::Hit* thread = find_hiring_thread(stories);
  if (!thread)
    return Postings{};

  const std::string thread_url =
      service_url(hosts::kHackerNewsSearchApi, "/api/v1/items/" + thread->objectID, {});
  hackernews::Item item = TRY(client.get_json(thread_url, hosts::kHackerNewsAllowed, read_hn_item));
  // Only the thread's own comments are offers; replies to them are not.
  return collect_postings(std::move(item.children), [&](hackernews::Item comment) {
    return map_hackernews_comment(std::move(comment), search);
  });
}

}  // namespace marrowin
