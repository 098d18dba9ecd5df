#include "core/rules/fit_score.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marrowin {
namespace {

struct BandThreshold {
  double at_least;
  FitBand band;
};

constexpr std::array kThresholds{
    BandThreshold{75, FitBand::Strong},
    BandThreshold{60, FitBand::Good},
    BandThreshold{45, FitBand::Moderate},
    BandThreshold{30, FitBand::Weak},
};

double clamped(const DimResult& dimension) {
  return std::clamp(dimension.score, 0.0, 100.0);
}

bool any_gate_failed(const GateSet& gates) {
  return gates.eligibility.verdict == Gate::Fail || gates.language.verdict == Gate::Fail ||
         gates.location.verdict == Gate::Fail;
}

}  // namespace

FitBand fit_band(double rounded_score) {
  for (const BandThreshold& threshold : kThresholds) {
    if (rounded_score >= threshold.at_least)
      return threshold.band;
  }
  return FitBand::Poor;
}

FitResult fit_score(const Evaluation& evaluation) {
  if (any_gate_failed(evaluation.gates))
    return {std::nullopt, FitBand::Ineligible};
  const DimSet& dims = evaluation.dimensions;
  // The order of the additions is fixed: a different order can move a sum
  // across a rounding half.
  double sum = clamped(dims.experience) * 0.25 + clamped(dims.technical) * 0.30;
  sum += clamped(dims.behavioral) * 0.15;
  sum += clamped(dims.career) * 0.30;
  const double rounded = std::round(sum * 10.0) / 10.0;  // std::round takes halves away from zero
  return {rounded, fit_band(rounded)};
}

}  // namespace marrowin
