// The check of a new board: a known provider, then the board text check that
// the provider's kind (or its own parser) calls for.
#include "sources/board_validation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marrowin {
namespace {

TEST(ValidateBoard, ProviderThenItsBoardTextCheck) {
  const struct {
    std::string provider;
    std::string board;
    std::optional<SourceError> error;
  } cases[] = {
      {"greenhouse", "acme", std::nullopt},
      {"smartrecruiters", "AcmeCorp", std::nullopt},
      {"Greenhouse", "acme", SourceError::unknown_provider("Greenhouse")},
      {"", "acme", SourceError::unknown_provider("")},
      {"monster", "", SourceError::unknown_provider("monster")},
      {"greenhouse", "ac me", SourceError::invalid_board("ac me")},
      {"lever_eu", "acme/jobs", SourceError::invalid_board("acme/jobs")},
      {"teamtailor", "", SourceError::invalid_board("")},
      // A search given to a company board is no slug.
      {"greenhouse", "data engineer @ Berlin",
       SourceError::invalid_board("data engineer @ Berlin")},
      {"remotive", "data engineer @ Berlin", std::nullopt},
      {"jobnet", "udvikler @ Aarhus", std::nullopt},
      {"remotive", "   ", SourceError::invalid_board("   ")},
      {"hackernews", "rust\tgo", SourceError::invalid_board("rust\tgo")},
      {"workday", "acme.wd5.Careers", std::nullopt},
      {"workday", "acme", SourceError::invalid_board("acme")},
      {"workday", "acme..wd5.Careers", SourceError::invalid_board("acme..wd5.Careers")},
      {"adzuna", "in:backend engineer @ Bengaluru", std::nullopt},
      {"adzuna", "xx:nurse", SourceError::invalid_board("xx:nurse")},
      {"adzuna", "nurse", SourceError::invalid_board("nurse")},
      {"adzuna", "gb:nurse\n", SourceError::invalid_board("gb:nurse\n")},
  };
  for (const auto& c : cases) {
    const auto checked = validate_board(c.provider, c.board);
    if (c.error) {
      ASSERT_FALSE(checked) << c.provider << " " << c.board;
      EXPECT_EQ(checked.error(), *c.error) << c.provider << " " << c.board;
    } else {
      EXPECT_TRUE(checked) << c.provider << " " << c.board;
    }
  }
}

}  // namespace
}  // namespace marrowin
