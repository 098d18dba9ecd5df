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

ProviderInfo board(std::string id, std::string name, std::string example) {
  return {std::move(id), std::move(name), std::string(kBoardKind), std::move(example), "",
          false,         std::nullopt};
}

ProviderInfo search(std::string id, std::string name, std::string_view example,
                    std::string coverage, bool place,
                    std::optional<std::string> needs_key = std::nullopt) {
  return {std::move(id),       std::move(name), std::string(kSearchKind), std::string(example),
          std::move(coverage), place,           std::move(needs_key)};
}

std::vector<ProviderInfo> build_catalogue() {
  return {
      board("greenhouse", "Greenhouse", "https://boards.greenhouse.io/airbnb"),
      board("lever", "Lever", "https://jobs.lever.co/spotify"),
      board("lever_eu", "Lever (EU)", "https://jobs.eu.lever.co/qonto"),
      board("ashby", "Ashby", "https://jobs.ashbyhq.com/openai"),
      board("workday", "Workday", "https://nvidia.wd5.myworkdayjobs.com/NVIDIAExternalCareerSite"),
      board("smartrecruiters", "SmartRecruiters", "https://jobs.smartrecruiters.com/Visa"),
      board("workable", "Workable", "https://apply.workable.com/huggingface"),
      board("recruitee", "Recruitee", "https://bunq.recruitee.com"),
      board("personio", "Personio", "https://tado.jobs.personio.de"),
      board("teamtailor", "Teamtailor", "https://voi.teamtailor.com/jobs"),
      search("remotive", "Remotive", kKeywordExample, "Remote roles worldwide", false),
      search("himalayas", "Himalayas", "product designer",
             "Remote roles worldwide, often with salaries", false),
      search("remoteok", "Remote OK", "data engineer", "Remote roles worldwide", false),
      search("hackernews", "Hacker News", kKeywordExample,
             "This month's “Who is hiring?” thread: startups, often remote", false),
      search("adzuna", "Adzuna", "in:backend engineer @ Bengaluru",
             "US, UK, India and most of Europe", true, "Adzuna"),
      search("arbeitsagentur", "Arbeitsagentur", "Softwareentwickler @ Berlin",
             "Germany's national job board (Bundesagentur für Arbeit)", true),
      search("platsbanken", "Platsbanken", "utvecklare @ Göteborg", "Sweden's national job board",
             true),
      search("jobnet", "Jobnet", "udvikler @ Aarhus", "Denmark's national job board", true),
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
