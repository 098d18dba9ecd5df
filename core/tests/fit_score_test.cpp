/*
 * Feeds hand-built evaluations to fit_score and compares both the score and the band. The first
 * table leaves all gates passing, so only the arithmetic matters: its rows agree with scores
 * clamped to 0..100, weighted 0.30, 0.25, 0.15 and 0.30 in argument order, and rounded to one
 * decimal. The second test keeps perfect scores and varies the gates, so a lost score can come
 * only from a verdict.
 */
#include "core/rules/fit_score.h"

#include <gtest/gtest.h>

#include <optional>

namespace marrowin {
namespace {

Evaluation evaluation(double technical, double experience, double behavioral, double career,
                      Gate eligibility = Gate::Pass, Gate language = Gate::Pass,
                      Gate location = Gate::Pass) {
  Evaluation e;
  e.dimensions.technical.score = technical;
  e.dimensions.experience.score = experience;
  e.dimensions.behavioral.score = behavioral;
  e.dimensions.career.score = career;
  e.gates.eligibility.verdict = eligibility;
  e.gates.language.verdict = language;
  e.gates.location.verdict = location;
  return e;
}

TEST(FitScore, WeightsClampsRoundsAndBands) {
  struct Case {
    double technical, experience, behavioral, career;
    double score;
    FitBand band;
  };
  // In the third row 120 counts as 100 and -5 as 0, giving 30 + 0 + 7.5 + 12 = 49.5. The rows at
  // 75, 60, 45 and 30 show that a band includes its lower edge.
  const Case cases[] = {
      {80, 70, 60, 90, 77.5, FitBand::Strong},
      {73, 61, 47, 58, 61.6, FitBand::Good},
      {120, -5, 50, 40, 49.5, FitBand::Moderate},
      {50, 40, 30, 20, 35.5, FitBand::Weak},
      {0, 0, 0, 0, 0.0, FitBand::Poor},
      {100, 100, 1, 66, 75.0, FitBand::Strong},  // 74.95 before rounding
      {100, 100, 0, 66, 74.8, FitBand::Good},
      {60, 60, 60, 60, 60.0, FitBand::Good},
      {45, 45, 45, 45, 45.0, FitBand::Moderate},
      {30, 30, 30, 30, 30.0, FitBand::Weak},
      {29.9, 29.9, 29.9, 29.9, 29.9, FitBand::Poor},
      {100, 100, 100, 100, 100.0, FitBand::Strong},
      {1e9, 1e9, 1e9, 1e9, 100.0, FitBand::Strong},
      {-1e9, -1e9, -1e9, -1e9, 0.0, FitBand::Poor},
  };
  for (const Case& c : cases) {
    const FitResult fit = fit_score(evaluation(c.technical, c.experience, c.behavioral, c.career));
    // Doubles are compared exactly, which works because the result is rounded to the same decimal
    // the literal spells.
    EXPECT_EQ(fit.score, std::optional{c.score})
        << c.technical << " " << c.experience << " " << c.behavioral << " " << c.career;
    EXPECT_EQ(fit.band, c.band) << c.score;
  }
}

TEST(FitScore, AnyFailedGateIsIneligibleAndAFlagChangesNothing) {
  for (const auto& [eligibility, language, location] :
       {std::tuple{Gate::Fail, Gate::Pass, Gate::Pass},
        std::tuple{Gate::Flag, Gate::Fail, Gate::Flag},
        std::tuple{Gate::Pass, Gate::Pass, Gate::Fail}}) {
    // All scores are 100, so without the gate the band would be Strong.
    const FitResult fit =
        fit_score(evaluation(100, 100, 100, 100, eligibility, language, location));
    EXPECT_EQ(fit.score, std::nullopt);
    EXPECT_EQ(fit.band, FitBand::Ineligible);
  }
  const FitResult flagged =
      fit_score(evaluation(100, 100, 100, 100, Gate::Flag, Gate::Flag, Gate::Flag));
  EXPECT_EQ(flagged.score, 100.0);
  EXPECT_EQ(flagged.band, FitBand::Strong);
}

}  // namespace
}  // namespace marrowin
