// The AI's fit evaluation of one job and what the program keeps of it.
//
// `Evaluation` is read from the AI's answer (every key required) and written
// back in declared order; `EvaluationRow` and `StoredEvaluation` are what the
// evaluation commands answer; `TokenUsage` is one model's totals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/time.h"
#include "core/json/value.h"
#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

enum class Gate { Pass, Flag, Fail };

template <>
struct EnumOf<Gate> {
  static constexpr std::array<std::string_view, 3> names{"PASS", "FLAG", "FAIL"};
};

struct GateResult {
  Gate verdict = Gate::Pass;
  std::string note;
};

template <>
struct RecordOf<GateResult> {
  static constexpr std::string_view name = "GateResult";
  static constexpr auto fields =
      std::tuple{field("verdict", &GateResult::verdict), field("note", &GateResult::note)};
};

struct GateSet {
  GateResult eligibility;
  GateResult language;
  GateResult location;
};

template <>
struct RecordOf<GateSet> {
  static constexpr std::string_view name = "GateSet";
  static constexpr auto fields =
      std::tuple{field("eligibility", &GateSet::eligibility), field("language", &GateSet::language),
                 field("location", &GateSet::location)};
};

struct DimResult {
  double score = 0;
  std::string rationale;
};

template <>
struct RecordOf<DimResult> {
  static constexpr std::string_view name = "DimResult";
  static constexpr auto fields =
      std::tuple{field("score", &DimResult::score), field("rationale", &DimResult::rationale)};
};

struct DimSet {
  DimResult technical;
  DimResult experience;
  DimResult behavioral;
  DimResult career;
};

template <>
struct RecordOf<DimSet> {
  static constexpr std::string_view name = "DimSet";
  static constexpr auto fields =
      std::tuple{field("technical", &DimSet::technical), field("experience", &DimSet::experience),
                 field("behavioral", &DimSet::behavioral), field("career", &DimSet::career)};
};

struct Legitimacy {
  std::string risk;
  std::vector<std::string> signals;
};

template <>
struct RecordOf<Legitimacy> {
  static constexpr std::string_view name = "Legitimacy";
  static constexpr auto fields =
      std::tuple{field("risk", &Legitimacy::risk), field("signals", &Legitimacy::signals)};
};

struct Evaluation {
  std::string summary;
  GateSet gates;
  DimSet dimensions;
  std::vector<std::string> strengths;
  std::vector<std::string> gaps;
  std::vector<std::string> red_flags;
  Legitimacy legitimacy;
  std::vector<std::string> keywords;
};

template <>
struct RecordOf<Evaluation> {
  static constexpr std::string_view name = "Evaluation";
  static constexpr auto fields = std::tuple{field("summary", &Evaluation::summary),
                                            field("gates", &Evaluation::gates),
                                            field("dimensions", &Evaluation::dimensions),
                                            field("strengths", &Evaluation::strengths),
                                            field("gaps", &Evaluation::gaps),
                                            field("red_flags", &Evaluation::red_flags),
                                            field("legitimacy", &Evaluation::legitimacy),
                                            field("keywords", &Evaluation::keywords)};
};

// Its JSON code is compiled once, in evaluation.cpp.
MARROWIN_EXTERN_JSON_CODE(Evaluation);

// Written as its label: the text the evaluation row stores as its band.
enum class FitBand { Strong, Good, Moderate, Weak, Poor, Ineligible };

template <>
struct EnumOf<FitBand> {
  static constexpr std::array<std::string_view, 6> names{"Strong Fit", "Good Fit", "Moderate Fit",
                                                         "Weak Fit",   "Poor Fit", "Ineligible"};
};

JsonValue fit_band_to_value(FitBand band);

struct EvaluationRow {
  std::int64_t id = 0;
  std::int64_t job_id = 0;
  std::optional<double> score;
  std::string band;
  // The answer as the AI gave it, unknown keys included; null when the
  // stored text was not valid JSON.
  JsonValue payload;
  std::string model;
  std::int64_t input_tokens = 0;
  std::int64_t output_tokens = 0;
  Timestamp created_at;
};

template <>
struct RecordOf<EvaluationRow> {
  static constexpr std::string_view name = "EvaluationRow";
  static constexpr auto fields = std::tuple{field("id", &EvaluationRow::id),
                                            field("job_id", &EvaluationRow::job_id),
                                            field("score", &EvaluationRow::score),
                                            field("band", &EvaluationRow::band),
                                            field("payload", &EvaluationRow::payload),
                                            field("model", &EvaluationRow::model),
                                            field("input_tokens", &EvaluationRow::input_tokens),
                                            field("output_tokens", &EvaluationRow::output_tokens),
                                            field("created_at", &EvaluationRow::created_at)};
};

struct StoredEvaluation {
  EvaluationRow stored;
  std::optional<Evaluation> evaluation;  // null when the payload does not read
};

template <>
struct RecordOf<StoredEvaluation> {
  static constexpr std::string_view name = "StoredEvaluation";
  static constexpr auto fields = std::tuple{field("stored", &StoredEvaluation::stored),
                                            field("evaluation", &StoredEvaluation::evaluation)};
};

// A stored row with its payload read as an Evaluation where it reads.
StoredEvaluation decode_stored_evaluation(EvaluationRow row);

struct TokenUsage {
  std::string model;
  std::int64_t calls = 0;
  std::int64_t input_tokens = 0;
  std::int64_t output_tokens = 0;
};

template <>
struct RecordOf<TokenUsage> {
  static constexpr std::string_view name = "TokenUsage";
  static constexpr auto fields =
      std::tuple{field("model", &TokenUsage::model), field("calls", &TokenUsage::calls),
                 field("input_tokens", &TokenUsage::input_tokens),
                 field("output_tokens", &TokenUsage::output_tokens)};
};

}  // namespace marrowin
