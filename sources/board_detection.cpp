#include "sources/board_detection.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "core/url/form_urlencoded.h"
#include "core/url/url.h"
#include "sources/board_text.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/workday_board.h"

namespace marrowin {
namespace {

namespace hosts = provider_hosts;

// Where the slug sits in a link to one of the providers' own hosts.
enum class SlugPlace {
  FirstSegment,
  // The first segment, unless it is one of the host's own paths: "j" opens a
  // single job and "api" is the widget interface, neither names an account.
  WorkableAccount,
  // The first segment, or the "for" query parameter of an embedded board,
  // whose link has no path or the path /embed/...
  GreenhouseBoardPage,
  // The segment after "boards" in /v1/boards/{slug}/jobs.
  GreenhouseApi,
};

struct ExactHost {
  std::string_view host;
  SourceProvider provider;
  SlugPlace slug;
};

constexpr std::array kExactHosts = {
    ExactHost{hosts::kLeverCareers, SourceProvider::Lever, SlugPlace::FirstSegment},
    ExactHost{hosts::kLeverEuCareers, SourceProvider::LeverEu, SlugPlace::FirstSegment},
    ExactHost{hosts::kAshbyCareers, SourceProvider::Ashby, SlugPlace::FirstSegment},
    ExactHost{hosts::kWorkableApply, SourceProvider::Workable, SlugPlace::WorkableAccount},
    ExactHost{hosts::kSmartRecruitersJobPages[0], SourceProvider::SmartRecruiters,
              SlugPlace::FirstSegment},
    ExactHost{hosts::kSmartRecruitersJobPages[1], SourceProvider::SmartRecruiters,
              SlugPlace::FirstSegment},
    ExactHost{hosts::kGreenhouseBoardPages[0], SourceProvider::Greenhouse,
              SlugPlace::GreenhouseBoardPage},
    ExactHost{hosts::kGreenhouseBoardPages[1], SourceProvider::Greenhouse,
              SlugPlace::GreenhouseBoardPage},
    ExactHost{hosts::kGreenhouseBoardPages[2], SourceProvider::Greenhouse,
              SlugPlace::GreenhouseBoardPage},
    ExactHost{hosts::kGreenhouseBoardPages[3], SourceProvider::Greenhouse,
              SlugPlace::GreenhouseBoardPage},
    ExactHost{hosts::kGreenhouseApi, SourceProvider::Greenhouse, SlugPlace::GreenhouseApi},
};

// Providers that give each company a subdomain: the slug is the one label in
// front of the provider's domain.
struct CompanyDomain {
  std::string_view domain;
  SourceProvider provider;
};

constexpr std::array kCompanyDomains = {
    CompanyDomain{hosts::kRecruiteeDomain, SourceProvider::Recruitee},
    CompanyDomain{hosts::kPersonioDomainDe, SourceProvider::Personio},
    CompanyDomain{hosts::kPersonioDomainCom, SourceProvider::Personio},
    CompanyDomain{hosts::kTeamtailorDomain, SourceProvider::Teamtailor},
};

using Segments = std::vector<std::string_view>;

Segments non_empty_segments(const Url& url) {
  Segments segments;
  for (const std::string& segment : url.path) {
    if (!segment.empty())
      segments.push_back(segment);
  }
  return segments;
}

// The value of the first "for" parameter, decoded as a form would be.
std::optional<std::string> embed_for_parameter(const Url& url) {
  if (!url.query)
    return std::nullopt;
  for (FormPair& pair : form_urlencoded_parse(*url.query)) {
    if (pair.name == "for")
      return std::move(pair.value);
  }
  return std::nullopt;
}

std::optional<std::string> greenhouse_api_slug(const Url& url) {
  const auto boards = std::find(url.path.begin(), url.path.end(), "boards");
  if (boards == url.path.end() || std::next(boards) == url.path.end())
    return std::nullopt;
  return *std::next(boards);
}

std::optional<std::string> slug_at(SlugPlace place, const Url& url, const Segments& segments) {
  std::optional<std::string> first =
      segments.empty() ? std::nullopt : std::optional(std::string(segments.front()));
  switch (place) {
    case SlugPlace::FirstSegment:
      return first;
    case SlugPlace::WorkableAccount:
      return first == "j" || first == "api" ? std::nullopt : first;
    case SlugPlace::GreenhouseBoardPage:
      return !first || first == "embed" ? embed_for_parameter(url) : first;
    case SlugPlace::GreenhouseApi:
      return greenhouse_api_slug(url);
  }
  return std::nullopt;
}

bool is_subdomain_of(std::string_view host, std::string_view domain) {
  return host.size() > domain.size() + 1 && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

// The part of a subdomain in front of ".{domain}", when it is one label and
// not the provider's own "www".
std::optional<std::string> company_label(std::string_view host, std::string_view domain) {
  const std::string_view label = host.substr(0, host.size() - domain.size() - 1);
  if (label.find('.') != std::string_view::npos || label == "www")
    return std::nullopt;
  return std::string(label);
}

// The provider and slug candidate that the host's rule gives, before the slug
// check.
std::optional<BoardRef> candidate_for(const Url& url) {
  const std::string host = ascii_lowercase(url.host);
  const Segments segments = non_empty_segments(url);
  for (const ExactHost& exact : kExactHosts) {
    if (host != exact.host)
      continue;
    auto slug = slug_at(exact.slug, url, segments);
    if (!slug)
      return std::nullopt;
    return BoardRef{std::string(provider_id(exact.provider)), std::move(*slug)};
  }
  if (is_subdomain_of(host, hosts::kWorkdayDomain)) {
    auto board = workday_board_from_url(host, segments);
    if (!board)
      return std::nullopt;
    return BoardRef{std::string(provider_id(SourceProvider::Workday)), std::move(*board)};
  }
  for (const CompanyDomain& company : kCompanyDomains) {
    if (!is_subdomain_of(host, company.domain))
      continue;
    auto slug = company_label(host, company.domain);
    if (!slug)
      return std::nullopt;
    return BoardRef{std::string(provider_id(company.provider)), std::move(*slug)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<BoardRef> board_from_url(std::string_view url_text) {
  auto url = parse_url(trim_white_space(url_text));
  if (!url || url->scheme != "https")
    return std::nullopt;
  auto board = candidate_for(*url);
  if (!board || !is_valid_slug(board->slug))
    return std::nullopt;
  return board;
}

}  // namespace marrowin
