#include "sources/smartrecruiters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "sources/board_text.h"
#include "sources/collect.h"
#include "sources/paging.h"
#include "sources/posting_parts.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/wire.h"

namespace marrowin {
namespace smartrecruiters {

struct Location {
  std::optional<std::string> fullLocation;
  std::optional<std::string> city;
  std::optional<std::string> country;
  bool remote = false;
};

struct Company {
  std::optional<std::string> identifier;
};

struct Named {
  std::optional<std::string> label;
};

struct Posting {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> refNumber;
  std::optional<std::string> releasedDate;
  std::optional<Location> location;
  std::optional<Company> company;
  std::optional<Named> department;
  std::optional<Named> typeOfEmployment;
};

struct Page {
  std::uint64_t totalFound = 0;
  std::vector<Posting> content;
};

struct JobAd {
  std::optional<JsonValue> sections;
};

struct Detail {
  std::optional<JobAd> jobAd;
};

}  // namespace smartrecruiters

template <>
struct RecordOf<smartrecruiters::Location> {
  static constexpr std::string_view name = "Location";
  static constexpr auto fields =
      std::tuple{field("fullLocation", &smartrecruiters::Location::fullLocation, Reading::Optional),
                 field("city", &smartrecruiters::Location::city, Reading::Optional),
                 field("country", &smartrecruiters::Location::country, Reading::Optional),
                 field("remote", &smartrecruiters::Location::remote, Reading::Default)};
};

template <>
struct RecordOf<smartrecruiters::Company> {
  static constexpr std::string_view name = "Company";
  static constexpr auto fields =
      std::tuple{field("identifier", &smartrecruiters::Company::identifier, Reading::Optional)};
};

template <>
struct RecordOf<smartrecruiters::Named> {
  static constexpr std::string_view name = "Named";
  static constexpr auto fields =
      std::tuple{field("label", &smartrecruiters::Named::label, Reading::Optional)};
};

template <>
struct RecordOf<smartrecruiters::Posting> {
  static constexpr std::string_view name = "Posting";
  static constexpr auto fields = std::tuple{
      field("id", &smartrecruiters::Posting::id, Reading::Optional),
      field("name", &smartrecruiters::Posting::name, Reading::Optional),
      field("refNumber", &smartrecruiters::Posting::refNumber, Reading::Optional),
      field("releasedDate", &smartrecruiters::Posting::releasedDate, Reading::Optional),
      field("location", &smartrecruiters::Posting::location, Reading::Optional),
      field("company", &smartrecruiters::Posting::company, Reading::Optional),
      field("department", &smartrecruiters::Posting::department, Reading::Optional),
      field("typeOfEmployment", &smartrecruiters::Posting::typeOfEmployment, Reading::Optional)};
};

template <>
struct RecordOf<smartrecruiters::Page> {
  static constexpr std::string_view name = "Page";
  static constexpr auto fields =
      std::tuple{field("totalFound", &smartrecruiters::Page::totalFound, Reading::Default),
                 field("content", &smartrecruiters::Page::content, Reading::Default)};
};

template <>
struct RecordOf<smartrecruiters::JobAd> {
  static constexpr std::string_view name = "JobAd";
  static constexpr auto fields =
      std::tuple{field("sections", &smartrecruiters::JobAd::sections, Reading::Optional)};
};

template <>
struct RecordOf<smartrecruiters::Detail> {
  static constexpr std::string_view name = "Detail";
  static constexpr auto fields =
      std::tuple{field("jobAd", &smartrecruiters::Detail::jobAd, Reading::Optional)};
};

namespace {

constexpr PagingLimits kSmartRecruitersPages{.page_size = 100, .max_pages = 5};

// The job ad's sections whose texts make a job's description, in order.
constexpr std::array<std::string_view, 4> kDescriptionSections = {
    "companyDescription", "jobDescription", "qualifications", "additionalInformation"};

bool is_ascii_alphanumeric_text(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_ascii_alphanumeric);
}

// The company part of a posting's address: the posting's own company when
// its identifier is a usable slug, else the followed board.
std::string_view address_company(const smartrecruiters::Posting& posting, std::string_view slug) {
  if (posting.company && posting.company->identifier &&
      is_valid_slug(*posting.company->identifier)) {
    return *posting.company->identifier;
  }
  return slug;
}

std::string place_text(const smartrecruiters::Location& location) {
  if (location.fullLocation && !location.fullLocation->empty())
    return *location.fullLocation;
  std::vector<std::string> parts;
  if (location.city)
    parts.push_back(*location.city);
  if (location.country)
    parts.push_back(full_uppercase(*location.country));
  return join_texts(parts, ", ");
}

// The title in lower case, every run of characters other than ASCII letters
// and digits made one "-", none at either end.
std::string title_slug(std::string_view title) {
  std::string slug;
  for (char c : full_lowercase(title)) {
    if (is_ascii_alphanumeric(c)) {
      slug += c;
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  if (slug.ends_with('-'))
    slug.pop_back();
  return slug;
}

std::optional<JobPosting> map_smartrecruiters_posting(smartrecruiters::Posting posting,
                                                      std::string_view slug,
                                                      std::string_view company) {
  if (!posting.id || !is_ascii_alphanumeric_text(*posting.id))
    return std::nullopt;
  JobPosting out;
  out.source = provider_id(SourceProvider::SmartRecruiters);
  out.board = std::string(slug);
  out.external_id = posting.refNumber ? posting.refNumber : posting.id;
  out.title = posting.name.value_or("");
  out.url = "https://" + std::string(provider_hosts::kSmartRecruitersJobPages[0]) + "/" +
            std::string(address_company(posting, slug)) + "/" + *posting.id + "-" +
            title_slug(out.title);
  out.company = std::string(company);
  if (posting.location) {
    const std::string place = place_text(*posting.location);
    out.remote = posting.location->remote;
    out.location = out.remote ? with_remote_suffix(place) : place;
  }
  if (posting.typeOfEmployment)
    out.employment_type = posting.typeOfEmployment->label;
  if (posting.department)
    out.department = posting.department->label;
  if (posting.releasedDate)
    out.posted_at = parse_posted_date(*posting.releasedDate);
  return out;
}

// The posting id in a job address that the adapter wrote: the last path
// part up to its first "-". None unless it is ASCII letters and digits.
std::optional<std::string_view> posting_id_of(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
  last = last.substr(0, last.find('-'));
  if (last.empty() || !is_ascii_alphanumeric_text(last))
    return std::nullopt;
  return last;
}

// The plain texts of the description sections that have one, in order.
std::vector<std::string> section_texts(const JsonValue& sections) {
  std::vector<std::string> texts;
  if (!sections.is_object())
    return texts;
  for (std::string_view name : kDescriptionSections) {
    const auto section = sections.find(name);
    if (section == sections.end() || !section->is_object())
      continue;
    const auto text = section->find("text");
    if (text == section->end() || !text->is_string())
      continue;
    std::string plain = html_to_text(text->get_ref<const std::string&>());
    if (!plain.empty())
      texts.push_back(std::move(plain));
  }
  return texts;
}

}  // namespace

SourceResult<Postings> fetch_smartrecruiters(const BoardInput& input) {
  TRY(is_valid_slug(input.board));
  const std::string url_start = "https://" + std::string(provider_hosts::kSmartRecruitersApi) +
                                "/v1/companies/" + std::string(input.board) + "/postings?limit=" +
                                std::to_string(kSmartRecruitersPages.page_size) + "&offset=";
  return collect_pages(
      kSmartRecruitersPages, [&](std::size_t page) -> SourceResult<PageOfPostings> {
        const std::string url = url_start + std::to_string(page * kSmartRecruitersPages.page_size);
        smartrecruiters::Page answer = TRY(input.client.get_json(
            url, provider_hosts::kSmartRecruitersAllowed, read_wire<smartrecruiters::Page>));
        const std::size_t records = answer.content.size();
        auto postings =
            collect_postings(std::move(answer.content), [&](smartrecruiters::Posting posting) {
              return map_smartrecruiters_posting(std::move(posting), input.board, input.company);
            });
        return PageOfPostings{records, reported_total(answer.totalFound), std::move(postings)};
      });
}

SourceResult<std::optional<std::string>> fetch_smartrecruiters_description(HttpClient& client,
                                                                           std::string_view board,
                                                                           std::string_view url) {
  TRY(is_valid_slug(board));
  const auto id = posting_id_of(url);
  if (!id)
    return std::optional<std::string>();
  const std::string detail_url = "https://" + std::string(provider_hosts::kSmartRecruitersApi) +
                                 "/v1/companies/" + std::string(board) + "/postings/" +
                                 std::string(*id);
  const smartrecruiters::Detail detail = TRY(client.get_json(
      detail_url, provider_hosts::kSmartRecruitersAllowed, read_wire<smartrecruiters::Detail>));
  if (!detail.jobAd || !detail.jobAd->sections)
    return std::optional<std::string>();
  const std::vector<std::string> texts = section_texts(*detail.jobAd->sections);
  if (texts.empty())
    return std::optional<std::string>();
  return std::optional(join_texts(texts, "\n\n"));
}

}  // namespace marrowin
