/*
 * Fetches a company's offers in one request and turns the listable ones into postings. The record
 * descriptions tell the JSON reader which keys fill which members, and fetch_recruitee passes each
 * offer it reads to map_recruitee_offer. That function first asks is_listable, whose checks make
 * the later dereferences of title and page address valid, and then builds salary and description
 * through their own helpers. Nearly every key may be missing, so absent values are carried as
 * empty optionals up to the mapping.
 */
#include "sources/recruitee.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace recruitee {

// The bounds come as numbers or as texts, so they are held as sent.
struct RSalary {
  std::optional<JsonValue> min;
  std::optional<JsonValue> max;
  std::optional<std::string> period;
  std::optional<std::string> currency;
};

struct Offer {
  std::optional<std::int64_t> id;
  std::optional<std::string> title;
  std::optional<std::string> location;
  bool remote = false;
  std::optional<std::string> careers_url;
  std::optional<std::string> department;
  std::optional<std::string> employment_type_code;
  std::optional<std::string> description;   // HTML
  std::optional<std::string> requirements;  // HTML
  std::optional<std::string> published_at;
  std::optional<RSalary> salary;
  std::optional<std::string> status;
};

struct Offers {
  std::vector<Offer> offers;
};

}  // namespace recruitee

// The specialisations stand ahead of fetch_recruitee because C++ requires them to be declared
// before the first use that would instantiate the template.
template <>
struct RecordOf<recruitee::RSalary> {
  static constexpr std::string_view name = "RSalary";
  static constexpr auto fields =
      std::tuple{field("min", &recruitee::RSalary::min, Reading::Optional),
                 field("max", &recruitee::RSalary::max, Reading::Optional),
                 field("period", &recruitee::RSalary::period, Reading::Optional),
                 field("currency", &recruitee::RSalary::currency, Reading::Optional)};
};

template <>
struct RecordOf<recruitee::Offer> {
  static constexpr std::string_view name = "Offer";
  static constexpr auto fields = std::tuple{
      field("id", &recruitee::Offer::id, Reading::Optional),
      field("title", &recruitee::Offer::title, Reading::Optional),
      field("location", &recruitee::Offer::location, Reading::Optional),
      field("remote", &recruitee::Offer::remote, Reading::Default),
      field("careers_url", &recruitee::Offer::careers_url, Reading::Optional),
      field("department", &recruitee::Offer::department, Reading::Optional),
      field("employment_type_code", &recruitee::Offer::employment_type_code, Reading::Optional),
      field("description", &recruitee::Offer::description, Reading::Optional),
      field("requirements", &recruitee::Offer::requirements, Reading::Optional),
      field("published_at", &recruitee::Offer::published_at, Reading::Optional),
      field("salary", &recruitee::Offer::salary, Reading::Optional),
      field("status", &recruitee::Offer::status, Reading::Optional)};
};

template <>
struct RecordOf<recruitee::Offers> {
  static constexpr std::string_view name = "Offers";
  static constexpr auto fields =
      std::tuple{field("offers", &recruitee::Offers::offers, Reading::Default)};
};

namespace {

// The number a decimal text spells, all of it: a sign, digits with a
// fraction and an exponent, or inf, infinity and nan in any case. Spaces,
// digit grouping and currency signs make it no number.
std::optional<double> number_in_text(std::string_view text) {
  // from_chars takes a "-" but no "+".
  if (text.starts_with('+') && !text.substr(1).starts_with('-'))
    text.remove_prefix(1);
  // from_chars would also take "nan(...)", which no decimal text is.
  if (text.find('(') != std::string_view::npos)
    return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "45000.50" gives 45000.5, but "45 000" stops at the space and
  // gives nothing. Empty texts and values out of range for a double come back as errors and also
  // give nothing.
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Accepts a JSON number or a text that spells one, so 50000 and "50000" give the same bound. Any
// other kind of value, such as null or a boolean, counts as no bound.
std::optional<double> salary_bound(const std::optional<JsonValue>& bound) {
  if (!bound)
    return std::nullopt;
  if (bound->is_number())
    return bound->get<double>();
  if (bound->is_string())
    return number_in_text(bound->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<Salary> offer_salary(std::optional<recruitee::RSalary> salary) {
  if (!salary)
    return std::nullopt;
  const auto min = salary_bound(salary->min);
  const auto max = salary_bound(salary->max);
  // One bound is enough for a salary: a minimum of 50000 without a maximum is kept with the
  // maximum empty. With neither, currency and period say nothing useful and are dropped as well.
  if (!min && !max)
    return std::nullopt;
  return Salary{min, max, std::move(salary->currency), std::move(salary->period)};
}

std::string offer_description(const recruitee::Offer& offer) {
  std::vector<std::string> pieces;
  // The loop runs over pointers to the two optionals to avoid copying them, hence the double
  // dereference below. The order puts the description ahead of the requirements.
  for (const auto* html : {&offer.description, &offer.requirements}) {
    if (!*html)
      continue;
    std::string text = html_to_text(**html);
    // Markup without any text converts to an empty piece, which would otherwise leave a stray
    // blank line in the result.
    if (!text.empty())
      pieces.push_back(std::move(text));
  }
  return join_texts(pieces, "\n\n");
}

// Unpublished offers, offers without a title, the provider's sample offers
// and offers without a secure public page stay out of the job list.
bool is_listable(const recruitee::Offer& offer) {
  // A missing status counts as published; only a status that is present and different excludes the
  // offer. The presence checks on title and page address must stay ahead of the tests that
  // dereference them.
  return (!offer.status || *offer.status == "published") && offer.title &&
         !is_blank(*offer.title) &&
         full_lowercase(*offer.title).find("(sample)") == std::string::npos && offer.careers_url &&
         offer.careers_url->starts_with("https://");
}

// Gives no posting for an offer that is not listable. The slug and company come from the caller,
// since the offer's own record holds neither.
std::optional<JobPosting> map_recruitee_offer(recruitee::Offer offer, std::string_view slug,
                                              std::string_view company) {
  if (!is_listable(offer))
    return std::nullopt;
  JobPosting out;
  out.source = provider_id(SourceProvider::Recruitee);
  out.board = std::string(slug);
  // An offer without an id is still listed, just with no external id.
  if (offer.id)
    out.external_id = std::to_string(*offer.id);
  out.url = *offer.careers_url;
  out.company = std::string(company);
  out.title = *offer.title;
  out.location = offer.location.value_or("");
  // The suffix is added only if the place does not already mention remote work, so it is not said
  // twice. A remote offer in "Berlin" becomes "Berlin · Remote", and one without a place becomes
  // "Remote".
  if (offer.remote && !mentions_remote(out.location))
    out.location = with_remote_suffix(out.location);
  // The flag alone does not decide: a place text that mentions remote work marks the posting
  // remote even when the flag is false.
  out.remote = offer.remote || mentions_remote(out.location);
  if (offer.employment_type_code) {
    out.employment_type = *offer.employment_type_code;
    // Makes the code readable: "full_time" would become "full time".
    std::replace(out.employment_type->begin(), out.employment_type->end(), '_', ' ');
  }
  out.department = offer.department;
  out.description = offer_description(offer);
  // Moves the salary out of the offer, so nothing after this may read it.
  out.salary = offer_salary(std::move(offer.salary));
  if (offer.published_at)
    out.posted_at = parse_posted_date(*offer.published_at);
  return out;
}

}  // namespace

SourceResult<Postings> fetch_recruitee(const BoardInput& input) {
  // The slug becomes a label of the host name below, so it has to be checked before the address is
  // put together.
  TRY(is_valid_subdomain_slug(input.board));
  const std::string url = "https://" + std::string(input.board) + "." +
                          std::string(provider_hosts::kRecruiteeDomain) + "/api/offers/";
  auto answer = TRY(
      input.client.get_json(url, provider_hosts::kRecruiteeAllowed, read_wire<recruitee::Offers>));
  return collect_postings(std::move(answer.offers), [&](recruitee::Offer offer) {
    return map_recruitee_offer(std::move(offer), input.board, input.company);
  });
}

}  // namespace marrowin
