// The providers' published host names, declared once.
//
// Requests, host allow-lists and board detection all name hosts through
// these constants, so a provider that moves its API changes one line here.
// Allow-lists are host patterns for host_matches (host_gate.h): a "*" label
// stands for exactly one DNS label.
//
//   client.get_json(url, provider_hosts::kGreenhouseAllowed, read_board);
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace marrowin::provider_hosts {

namespace detail {

// Joins string constants at compile time, so that a pattern such as
// "*.recruitee.com" is derived from the one declaration of the domain.
template <const std::string_view&... Parts>
struct Join {
  static constexpr auto characters = [] {
    std::array<char, (Parts.size() + ... + 0) + 1> joined{};
    std::size_t at = 0;
    for (std::string_view part : {Parts...}) {
      for (char c : part)
        joined[at++] = c;
    }
    return joined;
  }();
  static constexpr std::string_view value{characters.data(), characters.size() - 1};
};

inline constexpr std::string_view kAnyLabel = "*.";

}  // namespace detail

template <const std::string_view&... Parts>
inline constexpr std::string_view kJoined = detail::Join<Parts...>::value;

// ---- Company job boards -----------------------------------------------------

inline constexpr std::string_view kGreenhouseApi = "boards-api.greenhouse.io";
inline constexpr std::array<std::string_view, 4> kGreenhouseBoardPages = {
    "boards.greenhouse.io", "job-boards.greenhouse.io", "boards.eu.greenhouse.io",
    "job-boards.eu.greenhouse.io"};

inline constexpr std::string_view kLeverApi = "api.lever.co";
inline constexpr std::string_view kLeverEuApi = "api.eu.lever.co";
inline constexpr std::string_view kLeverCareers = "jobs.lever.co";
inline constexpr std::string_view kLeverEuCareers = "jobs.eu.lever.co";

inline constexpr std::string_view kAshbyApi = "api.ashbyhq.com";
inline constexpr std::string_view kAshbyCareers = "jobs.ashbyhq.com";

// Tenant hosts are {tenant}.{wd}.myworkdayjobs.com.
inline constexpr std::string_view kWorkdayDomain = "myworkdayjobs.com";

inline constexpr std::string_view kSmartRecruitersApi = "api.smartrecruiters.com";
inline constexpr std::array<std::string_view, 2> kSmartRecruitersJobPages = {
    "jobs.smartrecruiters.com", "careers.smartrecruiters.com"};

inline constexpr std::string_view kWorkableApply = "apply.workable.com";

// Company boards are {slug}.recruitee.com, {slug}.jobs.personio.de and so on.
inline constexpr std::string_view kRecruiteeDomain = "recruitee.com";
inline constexpr std::string_view kPersonioDomainDe = "jobs.personio.de";
inline constexpr std::string_view kPersonioDomainCom = "jobs.personio.com";
inline constexpr std::string_view kTeamtailorDomain = "teamtailor.com";

// ---- Job search services ----------------------------------------------------

inline constexpr std::string_view kRemotiveApi = "remotive.com";
inline constexpr std::string_view kHimalayasApi = "himalayas.app";
inline constexpr std::string_view kRemoteOk = "remoteok.com";
inline constexpr std::string_view kHackerNewsSearchApi = "hn.algolia.com";
inline constexpr std::string_view kHackerNewsItems = "news.ycombinator.com";
inline constexpr std::string_view kAdzunaApi = "api.adzuna.com";
inline constexpr std::string_view kAdzunaSitePrefix = "https://www.adzuna.";
inline constexpr std::string_view kArbeitsagenturApi = "rest.arbeitsagentur.de";
inline constexpr std::string_view kArbeitsagenturPortal = "www.arbeitsagentur.de";
inline constexpr std::string_view kPlatsbankenApi = "jobsearch.api.jobtechdev.se";
inline constexpr std::string_view kPlatsbankenSite = "arbetsformedlingen.se";
inline constexpr std::string_view kJobnet = "jobnet.dk";

// ---- Allowed host patterns, per provider, in the order they are tried -------

inline constexpr std::string_view kWorkdayTenantPattern =
    kJoined<detail::kAnyLabel, detail::kAnyLabel, kWorkdayDomain>;
inline constexpr std::string_view kRecruiteePattern = kJoined<detail::kAnyLabel, kRecruiteeDomain>;
inline constexpr std::string_view kPersonioPatternDe =
    kJoined<detail::kAnyLabel, kPersonioDomainDe>;
inline constexpr std::string_view kPersonioPatternCom =
    kJoined<detail::kAnyLabel, kPersonioDomainCom>;
inline constexpr std::string_view kTeamtailorPattern =
    kJoined<detail::kAnyLabel, kTeamtailorDomain>;

inline constexpr std::array kGreenhouseAllowed = {kGreenhouseApi};
// Either Lever host serves either variant of a Lever board.
inline constexpr std::array kLeverAllowed = {kLeverApi, kLeverEuApi};
inline constexpr std::array kAshbyAllowed = {kAshbyApi};
inline constexpr std::array kWorkdayAllowed = {kWorkdayTenantPattern};
inline constexpr std::array kSmartRecruitersAllowed = {kSmartRecruitersApi};
inline constexpr std::array kWorkableAllowed = {kWorkableApply};
inline constexpr std::array kRecruiteeAllowed = {kRecruiteePattern};
inline constexpr std::array kPersonioAllowed = {kPersonioPatternDe, kPersonioPatternCom};
inline constexpr std::array kTeamtailorAllowed = {kTeamtailorPattern};

inline constexpr std::array kRemotiveAllowed = {kRemotiveApi};
inline constexpr std::array kHimalayasAllowed = {kHimalayasApi};
inline constexpr std::array kRemoteOkAllowed = {kRemoteOk};
inline constexpr std::array kHackerNewsAllowed = {kHackerNewsSearchApi};
inline constexpr std::array kAdzunaAllowed = {kAdzunaApi};
inline constexpr std::array kArbeitsagenturAllowed = {kArbeitsagenturApi};
inline constexpr std::array kPlatsbankenAllowed = {kPlatsbankenApi};
inline constexpr std::array kJobnetAllowed = {kJobnet};

}  // namespace marrowin::provider_hosts
