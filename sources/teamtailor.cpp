/*
 * Fetches a company's job feed and turns its items into postings. The fetch checks the board's
 * slug, builds the feed's address from it and hands the answer to the mapping, which touches no
 * network and can be called alone. A failed check or request returns early as an error, while an
 * unusable item yields no posting and no error.
 */
#include "sources/teamtailor.h"

#include <optional>
#include <string>
#include <vector>

#include "core/base/unicode.h"
#include "sources/board_text.h"
#include "sources/collect.h"
#include "sources/posting_parts.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/text/xml_text.h"

namespace marrowin {
namespace {

// The item's places, with the remote status as a last entry: "Remote" for
// fully or temporarily remote work, "Hybrid" for hybrid work.
std::string item_location(std::string_view item, std::string_view status, bool remote) {
  std::vector<std::string> places;
  for (std::string_view location : xml_tag_text(item, "tt:location")) {
    std::string name = xml_text(location, "tt:name");
    if (!name.empty())
      places.push_back(std::move(name));
  }
  dedup_adjacent(places);
  if (remote) {
    places.emplace_back("Remote");
  } else if (status == "hybrid") {
    places.emplace_back("Hybrid");
  }
  return join_places(places);
}

std::optional<JobPosting> map_teamtailor_item(std::string_view item, std::string_view slug,
                                              std::string_view company) {
  std::string link = xml_text(item, "link");
  std::string title = xml_text(item, "title");
  // Items without a title, or with a link that is not https, end here, before the other fields are
  // read.
  if (!link.starts_with("https://") || title.empty())
    return std::nullopt;
  // Lowercased once, because the tests here and in item_location compare exact lowercase words:
  // "Fully" gives remote true, while an unknown or empty status gives false and adds no place.
  const std::string status = full_lowercase(xml_text(item, "remoteStatus"));
  JobPosting out;
  out.source = provider_id(SourceProvider::Teamtailor);
  out.board = std::string(slug);
  out.external_id = unless_empty(xml_text(item, "guid"));
  out.url = std::move(link);
  out.company = std::string(company);
  out.title = std::move(title);
  out.remote = status == "fully" || status == "temporary";
  out.location = item_location(item, status, out.remote);
  out.department = unless_empty(xml_text(item, "tt:department"));
  out.description = html_to_text(xml_text(item, "description"));
  out.posted_at = parse_posted_date(xml_text(item, "pubDate"));
  return out;
}

}  // namespace

Postings map_teamtailor_feed(std::string_view rss, std::string_view slug,
                             std::string_view company) {
  return collect_postings(xml_tag_text(rss, "item"), [&](std::string_view item) {
    return map_teamtailor_item(item, slug, company);
  });
}

SourceResult<Postings> fetch_teamtailor(const BoardInput& input) {
  // The slug becomes part of the host name below, so it is checked before the address is built.
  TRY(is_valid_subdomain_slug(input.board));
  const std::string url = "https://" + std::string(input.board) + "." +
                          std::string(provider_hosts::kTeamtailorDomain) + "/jobs.rss";
  const std::string feed = TRY(input.client.get_xml(url, provider_hosts::kTeamtailorAllowed));
  return map_teamtailor_feed(feed, input.board, input.company);
}

}  // namespace marrowin
