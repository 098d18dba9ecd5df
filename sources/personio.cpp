/*
 * Downloads the XML feed of one Personio board and maps its positions to postings. Tags are picked
 * out of the text by name rather than through a document tree, so the order of steps matters: the
 * description block is cut out before the position's other fields are read. The block itself is
 * turned into text separately. Positions without a numeric id or a name are dropped.
 */
#include "sources/personio.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"
#include "sources/collect.h"
#include "sources/posting_parts.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/entities.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/text/remote_mention.h"
#include "sources/text/xml_text.h"

namespace marrowin {
namespace {

// The position text without its description block, whose section names
// must never be read as the position's own name.
std::string without_block(std::string_view position, std::string_view block) {
  // This return is also what lets the loop below end: an empty block would be found at every
  // position without moving forward.
  if (block.empty())
    return std::string(position);
  std::string rest;
  std::size_t at = 0;
  // Copies the stretches between matches, so every occurrence of the block's text disappears:
  // "AxBxC" without "x" is "ABC".
  for (std::size_t found; (found = position.find(block, at)) != std::string_view::npos;
       at = found + block.size()) {
    rest += position.substr(at, found - at);
  }
  rest += position.substr(at);
  return rest;
}

// The first office, then the offices of the first additionalOffices list,
// empty ones dropped and adjacent repeats merged.
std::string office_list(std::string_view position) {
  std::vector<std::string> offices{xml_text(position, "office")};
  const auto additional = xml_tag_text(position, "additionalOffices");
  if (!additional.empty()) {
    for (std::string_view office : xml_tag_text(additional.front(), "office"))
      offices.push_back(decode_entities(std::string(trim_white_space(office))));
  }
  // Empty entries must go before the merge: "Berlin", "", "Berlin" then become neighbours and
  // collapse into one. Repeats with another office between them both stay.
  std::erase(offices, std::string());
  dedup_adjacent(offices);
  return join_places(offices);
}

// Each section as its heading, a line feed and its body; sections without
// visible text are left out.
std::string sections_text(std::string_view block) {
  std::vector<std::string> sections;
  for (std::string_view section : xml_tag_text(block, "jobDescription")) {
    const std::string heading = xml_text(section, "name");
    // The value is unpacked from XML first, and the result is then read as HTML.
    const std::string body = html_to_text(xml_text(section, "value"));
    // A heading without a body still counts as visible text, so such a section is kept.
    std::string text = heading.empty() ? body : heading + "\n" + body;
    if (!is_blank(text))
      sections.push_back(std::move(text));
  }
  return join_texts(sections, "\n\n");
}

std::optional<JobPosting> map_personio_position(std::string_view position, std::string_view slug,
                                                std::string_view company) {
  std::string id = xml_text(position, "id");
  // The id ends up in the page address, so only digits are accepted.
  if (id.empty() || !is_ascii_digits(id))
    return std::nullopt;
  const auto blocks = xml_tag_text(position, "jobDescriptions");
  // Only the first block is used; a position without one gets an empty view and so an empty
  // description.
  const std::string_view block = blocks.empty() ? std::string_view() : blocks.front();
  const std::string rest = without_block(position, block);
  // Read from the remainder, because the sections in the block carry "name" tags too.
  std::string title = xml_text(rest, "name");
  if (title.empty())
    return std::nullopt;
  JobPosting out;
  out.source = provider_id(SourceProvider::Personio);
  out.board = std::string(slug);
  out.url = "https://" + std::string(slug) + "." + std::string(provider_hosts::kPersonioDomainDe) +
            "/job/" + id;
  // The address above has already used the id, so it can be moved now.
  out.external_id = std::move(id);
  out.company = std::string(company);
  out.title = std::move(title);
  out.location = office_list(rest);
  out.remote = mentions_remote(out.location);
  out.employment_type = unless_empty(xml_text(rest, "schedule"));
  out.department = unless_empty(xml_text(rest, "department"));
  out.posted_at = parse_posted_date(xml_text(rest, "createdAt"));
  out.description = sections_text(block);
  return out;
}

}  // namespace

// Works on feed text alone and sends no request. The slug is needed again here, for the board and
// for each page address.
Postings map_personio_feed(std::string_view xml, std::string_view slug, std::string_view company) {
  return collect_postings(xml_tag_text(xml, "position"), [&](std::string_view position) {
    return map_personio_position(position, slug, company);
  });
}

SourceResult<Postings> fetch_personio(const BoardInput& input) {
  // The board name becomes part of the host name, so it must pass the subdomain check before any
  // address is built.
  TRY(is_valid_subdomain_slug(input.board));
  const std::string url = "https://" + std::string(input.board) + "." +
                          std::string(provider_hosts::kPersonioDomainDe) + "/xml";
  // The mapping works on views into this string, which therefore has to live until the postings
  // are complete.
  const std::string feed = TRY(input.client.get_xml(url, provider_hosts::kPersonioAllowed));
  return map_personio_feed(feed, input.board, input.company);
}

}  // namespace marrowin
