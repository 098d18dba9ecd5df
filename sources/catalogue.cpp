#include "sources/catalogue.h"

#include <algorithm>
#include <optional>
#include <string>

namespace marrowin {
namespace {

// Every board example is a careers link that board_from_url recognises, so
// pasting the example into the detector gives the example's own provider.
// The two keyword-only services share one technology keyword.
constexpr std::string_view kKeywordExample = "python";

std::string kind_text(SourceProvider provider) {
  return std::string(provider_kind(provider) == ProviderKind::Board ? kBoardKind : kSearchKind);
}

ProviderInfo board(SourceProvider provider, std::string name, std::string example) {
  return {std::string(provider_id(provider)),
          std::move(name),
          kind_text(provider),
          std::move(example),
          "",
          false,
          std::nullopt};
}

ProviderInfo search(SourceProvider provider, std::string name, std::string_view example,
                    std::string coverage, bool place,
                    std::optional<std::string> needs_key = std::nullopt) {
  return {std::string(provider_id(provider)),
          std::move(name),
          kind_text(provider),
          std::string(example),
          std::move(coverage),
          place,
          std::move(needs_key)};
}

std::vector<ProviderInfo> build_catalogue() {
  using enum SourceProvider;
  return {
      board(Greenhouse, "Greenhouse", "https://boards.greenhouse.io/airbnb"),
      board(Lever, "Lever", "https://jobs.lever.co/spotify"),
      board(LeverEu, "Lever (EU)", "https://jobs.eu.lever.co/qonto"),
      board(Ashby, "Ashby", "https://jobs.ashbyhq.com/openai"),
      board(Workday, "Workday", "https://nvidia.wd5.myworkdayjobs.com/NVIDIAExternalCareerSite"),
      board(SmartRecruiters, "SmartRecruiters", "https://jobs.smartrecruiters.com/Visa"),
      board(Workable, "Workable", "https://apply.workable.com/huggingface"),
      board(Recruitee, "Recruitee", "https://bunq.recruitee.com"),
      board(Personio, "Personio", "https://tado.jobs.personio.de"),
      board(Teamtailor, "Teamtailor", "https://voi.teamtailor.com/jobs"),
      search(Remotive, "Remotive", kKeywordExample, "Remote roles worldwide", false),
      search(Himalayas, "Himalayas", "product designer",
             "Remote roles worldwide, often with salaries", false),
      search(RemoteOk, "Remote OK", "data engineer", "Remote roles worldwide", false),
      search(HackerNews, "Hacker News", kKeywordExample,
             "This month's “Who is hiring?” thread: startups, often remote", false),
      search(Adzuna, "Adzuna", "in:backend engineer @ Bengaluru",
             "US, UK, India and most of Europe", true, "Adzuna"),
      search(Arbeitsagentur, "Arbeitsagentur", "Softwareentwickler @ Berlin",
             "Germany's national job board (Bundesagentur für Arbeit)", true),
      search(Platsbanken, "Platsbanken", "utvecklare @ Göteborg", "Sweden's national job board",
             true),
      search(Jobnet, "Jobnet", "udvikler @ Aarhus", "Denmark's national job board", true),
  };
}

}  // namespace

const std::vector<ProviderInfo>& provider_catalogue() {
  static const std::vector<ProviderInfo> catalogue = build_catalogue();
  return catalogue;
}

const ProviderInfo* find_provider(std::string_view id) {
  const auto& catalogue = provider_catalogue();
  const auto row = std::find_if(catalogue.begin(), catalogue.end(),
                                [&](const ProviderInfo& info) { return info.id == id; });
  return row == catalogue.end() ? nullptr : &*row;
}

}  // namespace marrowin
