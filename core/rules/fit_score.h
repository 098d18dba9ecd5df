// The fit score and band of an evaluation: the weighting, the gate rule, the
// rounding and the thresholds are the program's, not the AI's.
//
//   FitResult fit = fit_score(evaluation);
//   // fit.score 77.5, fit.band FitBand::Strong; no score when a gate failed
#pragma once

#include <optional>

#include "core/records/evaluation.h"

namespace marrowin {

struct FitResult {
  std::optional<double> score;  // none exactly when the band is Ineligible
  FitBand band = FitBand::Ineligible;
};

// Any gate "FAIL" gives Ineligible. Otherwise each dimension is clamped to 0
// to 100, weighted (technical 0.30, experience 0.25, behavioral 0.15, career
// 0.30), rounded to one decimal with halves away from zero, and banded at 75,
// 60, 45 and 30, each threshold belonging to the higher band.
FitResult fit_score(const Evaluation& evaluation);

FitBand fit_band(double rounded_score);

}  // namespace marrowin
