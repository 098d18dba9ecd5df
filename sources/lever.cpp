/*
 * Fetches all postings of one Lever board with a single request and maps them to the common
 * posting form. The JSON is read into the records below, guided by their field tables, and each
 * record is then mapped by itself. Helpers build the location, the description, the salary period
 * and the date, and none of them keeps state between postings. A posting without a link to its
 * page is dropped, while other gaps leave the matching part empty or unset.
 */
#include "sources/lever.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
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
#include "sources/text/html_text.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace lever {

struct Categories {
  std::optional<std::string> location;
  // May repeat the main location, which is why the two are merged without duplicates later.
  std::vector<std::string> allLocations;
  std::optional<std::string> commitment;
  std::optional<std::string> team;
  std::optional<std::string> department;
};

// One titled section of a posting's text.
struct List {
  std::optional<std::string> text;
  std::optional<std::string> content;  // HTML
};

// Each part can be missing on its own, so a range may have only a lower or only an upper bound.
struct SalaryRange {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<std::string> currency;
  std::optional<std::string> interval;
};

struct Posting {
  // The one member that the field table marks as required; the others may be absent from the
  // answer.
  std::string id;
  std::optional<std::string> text;
  std::optional<std::string> hostedUrl;
  Categories categories;
  std::optional<std::string> workplaceType;
  std::optional<std::string> descriptionPlain;
  std::optional<std::string> description;  // HTML
  std::vector<List> lists;
  std::optional<std::string> additionalPlain;
  std::optional<std::int64_t> createdAt;  // milliseconds since 1970
  std::optional<SalaryRange> salaryRange;
};

}  // namespace lever

// These tables pair each JSON key with its member. Members held in std::optional are read as
// Optional, plain lists and nested records as Default. A new member needs an entry here as well,
// or it is not read.
template <>
struct RecordOf<lever::Categories> {
  static constexpr std::string_view name = "Categories";
  static constexpr auto fields =
      std::tuple{field("location", &lever::Categories::location, Reading::Optional),
                 field("allLocations", &lever::Categories::allLocations, Reading::Default),
                 field("commitment", &lever::Categories::commitment, Reading::Optional),
                 field("team", &lever::Categories::team, Reading::Optional),
                 field("department", &lever::Categories::department, Reading::Optional)};
};

template <>
struct RecordOf<lever::List> {
  static constexpr std::string_view name = "List";
  static constexpr auto fields =
      std::tuple{field("text", &lever::List::text, Reading::Optional),
                 field("content", &lever::List::content, Reading::Optional)};
};

template <>
struct RecordOf<lever::SalaryRange> {
  static constexpr std::string_view name = "SalaryRange";
  static constexpr auto fields =
      std::tuple{field("min", &lever::SalaryRange::min, Reading::Optional),
                 field("max", &lever::SalaryRange::max, Reading::Optional),
                 field("currency", &lever::SalaryRange::currency, Reading::Optional),
                 field("interval", &lever::SalaryRange::interval, Reading::Optional)};
};

template <>
struct RecordOf<lever::Posting> {
  static constexpr std::string_view name = "Posting";
  static constexpr auto fields =
      std::tuple{field("id", &lever::Posting::id, Reading::Required),
                 field("text", &lever::Posting::text, Reading::Optional),
                 field("hostedUrl", &lever::Posting::hostedUrl, Reading::Optional),
                 field("categories", &lever::Posting::categories, Reading::Default),
                 field("workplaceType", &lever::Posting::workplaceType, Reading::Optional),
                 field("descriptionPlain", &lever::Posting::descriptionPlain, Reading::Optional),
                 field("description", &lever::Posting::description, Reading::Optional),
                 field("lists", &lever::Posting::lists, Reading::Default),
                 field("additionalPlain", &lever::Posting::additionalPlain, Reading::Optional),
                 field("createdAt", &lever::Posting::createdAt, Reading::Optional),
                 field("salaryRange", &lever::Posting::salaryRange, Reading::Optional)};
};

namespace {

// The main location, then every further location that no earlier entry
// already names, ignoring ASCII case only.
std::string lever_location(const lever::Categories& categories) {
  // "Berlin" with the further locations "berlin", "Paris" and "PARIS" gives "Berlin" and "Paris":
  // the first spelling met is the one kept. Letters outside ASCII must match exactly, so "Zürich"
  // and "ZÜRICH" both stay.
  std::vector<std::string> places;
  if (categories.location)
    places.push_back(*categories.location);
  for (const std::string& place : categories.allLocations) {
    const bool known = std::any_of(places.begin(), places.end(), [&](const std::string& known) {
      return equals_ignoring_ascii_case(known, place);
    });
    if (!known)
      places.push_back(place);
  }
  return join_places(places);
}

// Puts the text together in the order body, titled sections, closing part, with an empty line
// between them.
std::string lever_description(const lever::Posting& posting) {
  std::string text;
  // A plain text that is present but blank does not count, so the HTML version still gets its
  // turn.
  if (posting.descriptionPlain && !is_blank(*posting.descriptionPlain)) {
    text = *posting.descriptionPlain;
  } else if (posting.description) {
    text = html_to_text(*posting.description);
  }
  for (const lever::List& section : posting.lists) {
    if (!section.content)
      continue;
    const std::string content = html_to_text(*section.content);
    // Markup can leave no text at all; skipping here keeps a heading from standing alone above
    // nothing.
    if (content.empty())
      continue;
    // A section without a title still adds the line feed meant for it, so its content follows
    // after one more empty line.
    text += "\n\n" + section.text.value_or("") + "\n" + content;
  }
  if (posting.additionalPlain && !is_blank(*posting.additionalPlain))
    text += "\n\n" + std::string(trim_white_space(*posting.additionalPlain));
  // Without a body the text starts with the separator of the first section, and this trim takes it
  // off.
  return std::string(trim_white_space(text));
}

// Shortens the three known interval names to a single word. Any other value passes through
// unchanged, so callers must be ready for texts beyond "hour", "month" and "year".
std::optional<std::string> salary_period(const std::optional<std::string>& interval) {
  if (!interval)
    return std::nullopt;
  if (*interval == "per-hour-wage")
    return "hour";
  if (*interval == "per-month-salary")
    return "month";
  if (*interval == "per-year-salary")
    return "year";
  return interval;
}

// Milliseconds since 1970; none outside the calendar's years.
std::optional<Timestamp> from_epoch_millis(std::int64_t millis) {
  // The count is taken as milliseconds, so 1700000000000 means 14 November 2023, 22:13:20 UTC.
  // Read as seconds it would lie far outside the calendar's years.
  return within_calendar_range(
      std::chrono::sys_time<std::chrono::milliseconds>{std::chrono::milliseconds{millis}});
}

std::optional<JobPosting> map_lever_posting(lever::Posting posting, std::string_view slug,
                                            std::string_view company) {
  if (!posting.hostedUrl || posting.hostedUrl->empty())
    return std::nullopt;
  JobPosting out;
  out.source = provider_id(SourceProvider::Lever);
  out.board = std::string(slug);
  out.external_id = posting.id;
  out.url = *posting.hostedUrl;
  out.company = std::string(company);
  // A missing title does not drop the posting; it goes on with an empty one.
  out.title = posting.text.value_or("");
  out.location = lever_location(posting.categories);
  // A missing workplace type compares unequal to "remote", so the location text then decides. The
  // location must therefore be set before this line.
  out.remote = posting.workplaceType == "remote" || mentions_remote(out.location);
  out.employment_type = posting.categories.commitment;
  // The team wins whenever it is present, even if a department is given too.
  out.department =
      posting.categories.team ? posting.categories.team : posting.categories.department;
  out.description = lever_description(posting);
  if (posting.salaryRange) {
    const lever::SalaryRange& range = *posting.salaryRange;
    // A range that is present yields a salary even when some of its parts are unset.
    out.salary = Salary{range.min, range.max, range.currency, salary_period(range.interval)};
  }
  if (posting.createdAt)
    out.posted_at = from_epoch_millis(*posting.createdAt);
  return out;
}

}  // namespace

SourceResult<Postings> fetch_lever(const BoardInput& input, LeverRegion region) {
  // The board name goes into the address path without escaping, so it has to be checked before the
  // address is built.
  TRY(is_valid_slug(input.board));
  // Only the host depends on the region; the path, the set of allowed hosts and the mapping are
  // shared.
  const std::string_view host =
      region == LeverRegion::Eu ? provider_hosts::kLeverEuApi : provider_hosts::kLeverApi;
  const std::string url =
      "https://" + std::string(host) + "/v0/postings/" + std::string(input.board) + "?mode=json";
  auto postings = TRY(input.client.get_json(url, provider_hosts::kLeverAllowed,
                                            read_wire<std::vector<lever::Posting>>));
  return collect_postings(std::move(postings), [&](lever::Posting posting) {
    return map_lever_posting(std::move(posting), input.board, input.company);
  });
}

}  // namespace marrowin
