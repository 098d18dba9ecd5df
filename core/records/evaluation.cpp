#include "core/records/evaluation.h"

#include "core/records/json_io.h"

namespace marrowin {

JsonValue fit_band_to_value(FitBand band) {
  return to_json_value(band);
}

StoredEvaluation decode_stored_evaluation(EvaluationRow row) {
  auto evaluation = read_value<Evaluation>(row.payload);
  StoredEvaluation stored{std::move(row), std::nullopt};
  if (evaluation)
    stored.evaluation = std::move(evaluation).release_value();
  return stored;
}

// Compiled here once for every unit that writes or reads these records.
MARROWIN_INSTANTIATE_JSON_CODE(Evaluation);

}  // namespace marrowin
