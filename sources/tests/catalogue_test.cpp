// The provider catalogue: its order and texts, and examples that the rest of
// the job sources accept for their own provider.
#include "sources/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/board_detection.h"
#include "sources/board_validation.h"

namespace marrowin {
namespace {

TEST(ProviderCatalogue, RowsInDisplayOrder) {
  std::vector<std::string> ids;
  for (const ProviderInfo& row : provider_catalogue())
    ids.push_back(row.id);
  EXPECT_EQ(
      ids, (std::vector<std::string>{
               "greenhouse", "lever", "lever_eu", "ashby", "workday", "smartrecruiters", "workable",
               "recruitee", "personio", "teamtailor", "remotive", "himalayas", "remoteok",
               "hackernews", "adzuna", "arbeitsagentur", "platsbanken", "jobnet"}));
  for (const ProviderInfo& row : provider_catalogue()) {
    EXPECT_EQ(find_provider(row.id), &row);
    EXPECT_TRUE(row.kind == kBoardKind || row.kind == kSearchKind) << row.id;
    if (row.kind == kBoardKind) {
      EXPECT_EQ(row.coverage, "") << row.id;
      EXPECT_FALSE(row.place) << row.id;
    }
    if (row.id != "adzuna") {
      EXPECT_EQ(row.needs_key, std::nullopt) << row.id;
    }
  }
  EXPECT_EQ(find_provider("Lever"), nullptr);
  EXPECT_EQ(find_provider(""), nullptr);
}

// Every table about providers reads the one id table; the catalogue shows
// each of its rows, with its kind, and ids read back only as written.
TEST(ProviderIds, OneTableThatTheCatalogueAndTheDescriptionFetchRead) {
  const auto& catalogue = provider_catalogue();
  ASSERT_EQ(catalogue.size(), kProviderIds.size());
  for (std::size_t i = 0; i < kProviderIds.size(); ++i) {
    const ProviderIdRow& row = kProviderIds[i];
    EXPECT_EQ(catalogue[i].id, row.id);
    EXPECT_EQ(catalogue[i].kind, row.kind == ProviderKind::Board ? kBoardKind : kSearchKind);
    EXPECT_EQ(provider_from_id(row.id), row.provider);
  }
  EXPECT_EQ(provider_from_id("Lever"), std::nullopt);
  EXPECT_EQ(provider_from_id("manual"), std::nullopt);
  std::vector<std::string_view> from_detail;
  for (const ProviderIdRow& row : kProviderIds) {
    if (fetches_description(row.id))
      from_detail.push_back(row.id);
  }
  EXPECT_EQ(from_detail, (std::vector<std::string_view>{"workday", "smartrecruiters"}));
  EXPECT_FALSE(fetches_description("Workday"));
}

TEST(ProviderCatalogue, TextsWithTypographicQuotesAndAccents) {
  EXPECT_EQ(find_provider("lever_eu")->name, "Lever (EU)");
  EXPECT_EQ(find_provider("remoteok")->name, "Remote OK");
  EXPECT_EQ(find_provider("hackernews")->coverage,
            "This month's \xE2\x80\x9CWho is hiring?\xE2\x80\x9D thread: startups, often remote");
  EXPECT_EQ(find_provider("arbeitsagentur")->coverage,
            "Germany's national job board (Bundesagentur f\xC3\xBCr Arbeit)");
  EXPECT_EQ(find_provider("platsbanken")->example, "utvecklare @ G\xC3\xB6teborg");
  const ProviderInfo* adzuna = find_provider("adzuna");
  EXPECT_EQ(adzuna->example, "in:backend engineer @ Bengaluru");
  EXPECT_TRUE(adzuna->place);
  EXPECT_EQ(adzuna->needs_key, "Adzuna");
}

TEST(ProviderCatalogue, ExamplesWorkForTheirOwnProvider) {
  for (const ProviderInfo& row : provider_catalogue()) {
    if (row.kind == kBoardKind) {
      EXPECT_TRUE(row.example.starts_with("https://")) << row.id;
      const auto board = board_from_url(row.example);
      ASSERT_TRUE(board) << row.example;
      EXPECT_EQ(board->provider, row.id) << row.example;
      EXPECT_TRUE(validate_board(row.id, board->slug)) << row.example;
    } else {
      EXPECT_TRUE(validate_board(row.id, row.example)) << row.id;
    }
  }
  // The keyword-only services show one lower-case keyword, the same one.
  const std::string keyword = find_provider("remotive")->example;
  EXPECT_EQ(find_provider("hackernews")->example, keyword);
  EXPECT_FALSE(keyword.empty());
  for (char c : keyword)
    EXPECT_TRUE(c >= 'a' && c <= 'z') << keyword;
}

}  // namespace
}  // namespace marrowin
