#include "sources/workday.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"
#include "sources/collect.h"
#include "sources/paging.h"
#include "sources/posting_parts.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/html_text.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"
#include "sources/workday_board.h"

namespace marrowin {
namespace workday {

struct Posting {
  std::optional<std::string> title;
  std::optional<std::string> externalPath;
  std::optional<std::string> locationsText;
  std::optional<std::string> postedOn;
  std::vector<std::string> bulletFields;
};

struct Page {
  std::uint64_t total = 0;
  std::vector<Posting> jobPostings;
};

struct DetailInfo {
  std::optional<std::string> jobDescription;  // HTML
  std::optional<std::string> timeType;
};

struct Detail {
  DetailInfo jobPostingInfo;
};

// The body of a jobs-list request.
struct ListQuery {
  JsonValue appliedFacets = JsonValue::object();
  std::uint64_t limit = 0;
  std::uint64_t offset = 0;
  std::string searchText;
};

}  // namespace workday

template <>
struct RecordOf<workday::Posting> {
  static constexpr std::string_view name = "Posting";
  static constexpr auto fields =
      std::tuple{field("title", &workday::Posting::title, Reading::Optional),
                 field("externalPath", &workday::Posting::externalPath, Reading::Optional),
                 field("locationsText", &workday::Posting::locationsText, Reading::Optional),
                 field("postedOn", &workday::Posting::postedOn, Reading::Optional),
                 field("bulletFields", &workday::Posting::bulletFields, Reading::Default)};
};

template <>
struct RecordOf<workday::Page> {
  static constexpr std::string_view name = "Page";
  static constexpr auto fields =
      std::tuple{field("total", &workday::Page::total, Reading::Default),
                 field("jobPostings", &workday::Page::jobPostings, Reading::Default)};
};

template <>
struct RecordOf<workday::DetailInfo> {
  static constexpr std::string_view name = "DetailInfo";
  static constexpr auto fields =
      std::tuple{field("jobDescription", &workday::DetailInfo::jobDescription, Reading::Optional),
                 field("timeType", &workday::DetailInfo::timeType, Reading::Optional)};
};

template <>
struct RecordOf<workday::Detail> {
  static constexpr std::string_view name = "Detail";
  static constexpr auto fields =
      std::tuple{field("jobPostingInfo", &workday::Detail::jobPostingInfo, Reading::Required)};
};

template <>
struct RecordOf<workday::ListQuery> {
  static constexpr std::string_view name = "ListQuery";
  static constexpr auto fields = std::tuple{
      field("appliedFacets", &workday::ListQuery::appliedFacets),
      field("limit", &workday::ListQuery::limit), field("offset", &workday::ListQuery::offset),
      field("searchText", &workday::ListQuery::searchText)};
};

namespace {

constexpr PagingLimits kWorkdayPages{.page_size = 20, .max_pages = 10};
constexpr std::string_view kJobPathStart = "/job/";

// A whole decimal number with one optional sign, in the signed 64-bit range.
std::optional<std::int64_t> whole_number(std::string_view word) {
  const bool plus = word.starts_with('+');
  // from_chars reads a "-" but no "+".
  if (plus)
    word.remove_prefix(1);
  const std::string_view digits = !plus && word.starts_with('-') ? word.substr(1) : word;
  if (digits.empty() || !is_ascii_digits(digits))
    return std::nullopt;
  std::int64_t value = 0;
  if (std::from_chars(word.data(), word.data() + word.size(), value).ec != std::errc())
    return std::nullopt;
  return value;
}

// The first word that is a number once the "+" signs at its end are gone
// ("30+" in "Posted 30+ Days Ago").
std::optional<std::int64_t> first_day_count(std::string_view text) {
  for (std::string_view word : split_white_space(text)) {
    while (word.ends_with('+'))
      word.remove_suffix(1);
    if (auto number = whole_number(word))
      return number;
  }
  return std::nullopt;
}

std::optional<Timestamp> days_before(Timestamp now, std::int64_t days) {
  // Ten thousand years of days at most, so that the sum cannot overflow; the
  // calendar's range decides the rest.
  constexpr std::int64_t kLongestSpan = std::int64_t{366} * 10'000;
  if (days > kLongestSpan || days < -kLongestSpan)
    return std::nullopt;
  return within_calendar_range(now - std::chrono::days{days});
}

std::optional<JobPosting> map_workday_posting(workday::Posting posting, const WorkdayBoard& board,
                                              std::string_view slug, std::string_view company,
                                              Timestamp now) {
  if (!posting.externalPath || !posting.externalPath->starts_with(kJobPathStart))
    return std::nullopt;
  JobPosting out;
  out.source = provider_id(SourceProvider::Workday);
  out.board = std::string(slug);
  if (!posting.bulletFields.empty())
    out.external_id = std::move(posting.bulletFields.front());
  out.url = workday_origin(board) + "/" + std::string(board.site) + *posting.externalPath;
  out.company = std::string(company);
  out.title = posting.title.value_or("");
  out.location = posting.locationsText.value_or("");
  out.remote = mentions_remote(out.location);
  out.posted_at = workday_posted_at(posting.postedOn, now);
  return out;
}

}  // namespace

std::optional<Timestamp> workday_posted_at(const std::optional<std::string>& posted_on,
                                           Timestamp now) {
  if (!posted_on)
    return std::nullopt;
  const std::string words = full_lowercase(*posted_on);
  if (words.find("today") != std::string::npos)
    return now;
  if (words.find("yesterday") != std::string::npos)
    return days_before(now, 1);
  const auto days = first_day_count(words);
  if (!days)
    return std::nullopt;
  return days_before(now, *days);
}

SourceResult<Postings> fetch_workday(const BoardInput& input) {
  const WorkdayBoard board = TRY(parse_workday_board(input.board));
  const std::string url = workday_base_url(board) + "/jobs";
  const Timestamp now = now_utc();
  // Only the first page's total counts; later pages may report another.
  std::uint64_t total = 0;
  return collect_pages(kWorkdayPages, [&](std::size_t page) -> SourceResult<PageOfPostings> {
    const workday::ListQuery query{.limit = kWorkdayPages.page_size,
                                   .offset = page * kWorkdayPages.page_size};
    workday::Page answer = TRY(input.client.post_json(url, provider_hosts::kWorkdayAllowed, query,
                                                      read_wire<workday::Page>));
    if (page == 0)
      total = answer.total;
    const std::size_t records = answer.jobPostings.size();
    auto postings = collect_postings(std::move(answer.jobPostings), [&](workday::Posting posting) {
      return map_workday_posting(std::move(posting), board, input.board, input.company, now);
    });
    return PageOfPostings{records, reported_total(total), std::move(postings)};
  });
}

SourceResult<std::optional<std::string>> fetch_workday_description(HttpClient& client,
                                                                   std::string_view board_text,
                                                                   std::string_view url) {
  const WorkdayBoard board = TRY(parse_workday_board(board_text));
  const std::string job_pages = workday_origin(board) + "/" + std::string(board.site) + "/job/";
  if (!url.starts_with(job_pages))
    return std::optional<std::string>();
  const std::string detail_url =
      workday_base_url(board) + "/job/" + std::string(url.substr(job_pages.size()));
  const workday::Detail detail =
      TRY(client.get_json(detail_url, provider_hosts::kWorkdayAllowed, read_wire<workday::Detail>));
  const workday::DetailInfo& info = detail.jobPostingInfo;
  std::string text = info.jobDescription ? html_to_text(*info.jobDescription) : "";
  if (info.timeType && !info.timeType->empty())
    text = *info.timeType + "\n\n" + text;
  if (trim_white_space(text).empty())
    return std::optional<std::string>();
  return std::optional(std::move(text));
}

}  // namespace marrowin
