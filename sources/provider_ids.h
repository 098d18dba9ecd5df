// The job sources the program can follow, each named once.
//
// Every table about providers (the catalogue, the fetch dispatch, board
// detection, board validation, the description fetch) names them by
// SourceProvider and reads its id and kind here; the id is the provider's
// name outside the program: board rows, the page, credential accounts and
// the source of every posting.
//
//   provider_from_id("lever_eu");                     // SourceProvider::LeverEu
//   provider_id(SourceProvider::SmartRecruiters);     // "smartrecruiters"
//   fetches_description(SourceProvider::Workday);     // true
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace marrowin {

enum class SourceProvider {
  Greenhouse,
  Lever,
  LeverEu,
  Ashby,
  Workday,
  SmartRecruiters,
  Workable,
  Recruitee,
  Personio,
  Teamtailor,
  Remotive,
  Himalayas,
  RemoteOk,
  HackerNews,
  Adzuna,
  Arbeitsagentur,
  Platsbanken,
  Jobnet,
};

enum class ProviderKind {
  Board,   // a company's job board, followed by the company's slug
  Search,  // a job search service, followed by a saved search
};

// A posting's description comes with the board's list, or only from the
// provider's job detail when a command first needs it.
enum class Description { InList, FromDetail };

struct ProviderIdRow {
  SourceProvider provider;
  std::string_view id;
  ProviderKind kind;
  Description description = Description::InList;
};

// Every provider, in the order of the enumeration (the catalogue's display
// order). Ids are lower case and compared exactly.
inline constexpr std::array<ProviderIdRow, 18> kProviderIds{{
    {SourceProvider::Greenhouse, "greenhouse", ProviderKind::Board},
    {SourceProvider::Lever, "lever", ProviderKind::Board},
    {SourceProvider::LeverEu, "lever_eu", ProviderKind::Board},
    {SourceProvider::Ashby, "ashby", ProviderKind::Board},
    {SourceProvider::Workday, "workday", ProviderKind::Board, Description::FromDetail},
    {SourceProvider::SmartRecruiters, "smartrecruiters", ProviderKind::Board,
     Description::FromDetail},
    {SourceProvider::Workable, "workable", ProviderKind::Board},
    {SourceProvider::Recruitee, "recruitee", ProviderKind::Board},
    {SourceProvider::Personio, "personio", ProviderKind::Board},
    {SourceProvider::Teamtailor, "teamtailor", ProviderKind::Board},
    {SourceProvider::Remotive, "remotive", ProviderKind::Search},
    {SourceProvider::Himalayas, "himalayas", ProviderKind::Search},
    {SourceProvider::RemoteOk, "remoteok", ProviderKind::Search},
    {SourceProvider::HackerNews, "hackernews", ProviderKind::Search},
    {SourceProvider::Adzuna, "adzuna", ProviderKind::Search},
    {SourceProvider::Arbeitsagentur, "arbeitsagentur", ProviderKind::Search},
    {SourceProvider::Platsbanken, "platsbanken", ProviderKind::Search},
    {SourceProvider::Jobnet, "jobnet", ProviderKind::Search},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kProviderIds.size(); ++i) {
        if (static_cast<std::size_t>(kProviderIds[i].provider) != i)
          return false;
      }
      return true;
    }(),
    "kProviderIds lists the providers in the order of the enumeration");

constexpr const ProviderIdRow& provider_row(SourceProvider provider) {
  return kProviderIds[static_cast<std::size_t>(provider)];
}

constexpr std::string_view provider_id(SourceProvider provider) {
  return provider_row(provider).id;
}

constexpr ProviderKind provider_kind(SourceProvider provider) {
  return provider_row(provider).kind;
}

// The provider with exactly this id; any other text, another letter case
// included, is none.
constexpr std::optional<SourceProvider> provider_from_id(std::string_view id) {
  for (const ProviderIdRow& row : kProviderIds) {
    if (row.id == id)
      return row.provider;
  }
  return std::nullopt;
}

constexpr bool fetches_description(SourceProvider provider) {
  return provider_row(provider).description == Description::FromDetail;
}

// Whether a stored job of this source gets its description from the
// provider's job detail; false for any text that is no provider id.
constexpr bool fetches_description(std::string_view source) {
  const auto provider = provider_from_id(source);
  return provider && fetches_description(*provider);
}

}  // namespace marrowin
