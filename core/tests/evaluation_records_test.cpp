// The AI's fit evaluation: reading its answer, writing it back, and the
// stored row and token usage the evaluation commands answer.
#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/records/evaluation.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

// The keys stand out of declared order, and the top-level `score` belongs to no field. The three
// gates spell their verdict in three accepted ways: a plain string, a map with the verdict as its
// single key and null as its value, and a whole gate given as a two-element array. The dimension
// scores mix integers, a fraction and a negative number, so the number rules are exercised by the
// same text.
constexpr const char* kAnswer = R"({
  "keywords": ["Rust", "SQL"],
  "score": 99,
  "summary": "Solid fit",
  "legitimacy": {"risk": "low", "signals": []},
  "red_flags": [],
  "gaps": ["No Kubernetes"],
  "strengths": ["Ten years of Rust"],
  "dimensions": {
    "technical": {"score": 72, "rationale": "t"},
    "experience": {"score": 80.5, "rationale": "e"},
    "behavioral": {"score": -5, "rationale": "b"},
    "career": {"score": 60, "rationale": "c"}
  },
  "gates": {
    "eligibility": {"verdict": "PASS", "note": "ok"},
    "language": {"verdict": {"FLAG": null}, "note": "German B1"},
    "location": ["FAIL", "on-site"]
  }
})";

// The exact text expected for kAnswer once it has been read and written back. Fields follow
// declared order, the unknown `score` is gone, and each gate is a `verdict`/`note` object whatever
// form it came in. Scores are written as doubles, so 72 becomes 72.0, and -5 stays -5.0: reading
// does not clamp, that is left to the scoring.
constexpr const char* kWritten =
    R"({"summary":"Solid fit","gates":{"eligibility":{"verdict":"PASS","note":"ok"},)"
    R"("language":{"verdict":"FLAG","note":"German B1"},"location":{"verdict":"FAIL","note":"on-site"}},)"
    R"("dimensions":{"technical":{"score":72.0,"rationale":"t"},"experience":{"score":80.5,"rationale":"e"},)"
    R"("behavioral":{"score":-5.0,"rationale":"b"},"career":{"score":60.0,"rationale":"c"}},)"
    R"("strengths":["Ten years of Rust"],"gaps":["No Kubernetes"],"red_flags":[],)"
    R"("legitimacy":{"risk":"low","signals":[]},"keywords":["Rust","SQL"]})";

// Parses kAnswer afresh on every call, so a change made for one case cannot leak into the next.
// The pointer names the one value to replace, such as `/gates/eligibility/verdict`, and the rest
// stays readable; the reported error therefore comes from the replacement. The parse result is
// dereferenced unchecked, so kAnswer must remain valid JSON.
JsonValue answer_with(std::string_view pointer, JsonValue replacement) {
  JsonValue answer = *parse_json(kAnswer);
  answer[JsonValue::json_pointer(std::string(pointer))] = std::move(replacement);
  return answer;
}

// Folds success and failure into one string. A case that should fail but reads well then shows up
// as "ok" against the expected message, with no separate check for the missing error.
std::string outcome(const JsonValue& value) {
  auto evaluation = read_value<Evaluation>(value);
  return evaluation ? "ok" : evaluation.error().message;
}

TEST(EvaluationReader, ReadsAnyKeyOrderAndWritesDeclaredOrderWithoutUnknownKeys) {
  auto evaluation = read_value<Evaluation>(*parse_json(kAnswer));
  ASSERT_TRUE(evaluation) << evaluation.error().message;
  // Comparing whole text rather than single fields pins the key order, the number format and the
  // absence of unknown keys at once.
  EXPECT_EQ(to_json_text(*evaluation), kWritten);
  // The array form of the whole answer reads the same.
  auto array =
      parse_json(std::string("[") + R"("Solid fit",)" +
                 R"([["PASS","ok"],["FLAG","German B1"],["FAIL","on-site"]],)" +
                 R"([[72,"t"],[80.5,"e"],[-5,"b"],[60,"c"]],)" +
                 R"(["Ten years of Rust"],["No Kubernetes"],[],["low",[]],["Rust","SQL"]])");
  ASSERT_TRUE(array);
  // In array form position replaces the key, so the elements must follow declared order: summary,
  // gates, dimensions, strengths, gaps, red_flags, legitimacy, keywords. Gates and dimensions nest
  // the same way.
  auto from_array = read_value<Evaluation>(*array);
  ASSERT_TRUE(from_array) << from_array.error().message;
  EXPECT_EQ(to_json_text(*from_array), kWritten);
}

// Each row may hold several faults but expects one message. Values present in an object are
// checked first, in key order, and missing keys afterwards in declared order: the second row lacks
// both `gaps` and `keywords` and names `gaps`.
TEST(EvaluationReader, ReportsTheFirstFault) {
  // Arrays are read element by element before their length is judged. The row
  // `["s",[],[],[],[],[],[]]` has seven elements where eight are needed, yet the error is the
  // empty gates array at the second position. A list that is too short names its struct and
  // element count, while one that is too long gets the general "expected fewer elements" text.
  const struct {
    JsonValue value;
    const char* error;
  } cases[] = {
      {*parse_json(R"({"summary":"s"})"), "missing field `gates`"},
      {*parse_json(
           R"({"summary":"s","gates":{"eligibility":["PASS","a"],"language":["PASS","b"],"location":["PASS","c"]},
                       "dimensions":[[1,"a"],[2,"b"],[3,"c"],[4,"d"]],"strengths":[],"red_flags":[],"legitimacy":["low",[]]})"),
       "missing field `gaps`"},
      // `keywords` sorts before `summary`; a bad value beats a missing key.
      {[] {
         JsonValue v = answer_with("/summary", nullptr);
         v["keywords"] = 3;
         return v;
       }(),
       "invalid type: integer `3`, expected a sequence"},
      {[] {
         JsonValue v = answer_with("/summary", 1);
         v.erase("gates");
         return v;
       }(),
       "invalid type: integer `1`, expected a string"},
      {answer_with("/gates/eligibility/verdict", "pass"),
       "unknown variant `pass`, expected one of `PASS`, `FLAG`, `FAIL`"},
      {answer_with("/gates/eligibility/verdict", *parse_json(R"({"FLAG":true})")),
       "invalid type: boolean `true`, expected unit"},
      {answer_with("/gates/eligibility/verdict", JsonValue::object()),
       "invalid value: map, expected map with a single key"},
      {answer_with("/gates/eligibility/verdict", 3),
       "invalid type: integer `3`, expected string or map"},
      {answer_with("/gates/eligibility", *parse_json(R"(["PASS"])")),
       "invalid length 1, expected struct GateResult with 2 elements"},
      {answer_with("/gates/eligibility", *parse_json(R"(["PASS","ok","x"])")),
       "invalid length 3, expected fewer elements in array"},
      {answer_with("/gates", "x"), R"(invalid type: string "x", expected struct GateSet)"},
      {answer_with("/dimensions/career/score", true), "invalid type: boolean `true`, expected f64"},
      {answer_with("/dimensions/career", *parse_json(R"([1])")),
       "invalid length 1, expected struct DimResult with 2 elements"},
      {answer_with("/legitimacy", 5), "invalid type: integer `5`, expected struct Legitimacy"},
      {answer_with("/keywords", nullptr), "invalid type: null, expected a sequence"},
      {*parse_json(R"(["s",[],[],[],[],[],[]])"),
       "invalid length 0, expected struct GateSet with 3 elements"},
      {*parse_json(R"(["s"])"), "invalid length 1, expected struct Evaluation with 8 elements"},
      {*parse_json("null"), "invalid type: null, expected struct Evaluation"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.value), c.error) << json_text(c.value);
}

TEST(StoredEvaluation, PayloadIsNestedAndEvaluationNullWhenItDoesNotRead) {
  using namespace std::chrono;
  // The payload parses as JSON but has only a summary and two unknown keys, so it cannot be read
  // as an evaluation. The empty score goes with the "Ineligible" band.
  EvaluationRow row{.id = 4,
                    .job_id = 9,
                    .score = std::nullopt,
                    .band = "Ineligible",
                    .payload = *parse_json(R"({"summary":"s","b":1,"a":[true]})"),
                    .model = "m",
                    .input_tokens = 1200,
                    .output_tokens = 300,
                    .created_at = sys_days{2024y / March / 1} + 9h + 30min};
  // An unreadable payload is no error for the row: the stored part is written in full and
  // `evaluation` becomes null. The payload keeps its unknown keys but prints its keys sorted, so
  // `summary`, `b`, `a` comes out as `a`, `b`, `summary`.
  EXPECT_EQ(
      to_json_text(decode_stored_evaluation(row)),
      R"({"stored":{"id":4,"job_id":9,"score":null,"band":"Ineligible","payload":{"a":[true],"b":1,"summary":"s"},)"
      R"("model":"m","input_tokens":1200,"output_tokens":300,"created_at":"2024-03-01T09:30:00Z"},"evaluation":null})");
  row.payload = nullptr;  // stored text that was not JSON
  EXPECT_NE(to_json_text(decode_stored_evaluation(row)).find(R"("payload":null)"),
            std::string::npos);
  // The same row now carries a payload that reads, so both halves of the result are filled.
  row.payload = *parse_json(kAnswer);
  row.score = 72;
  const std::string text = to_json_text(decode_stored_evaluation(row));
  EXPECT_NE(text.find(R"("score":72.0)"), std::string::npos);
  // The closing brace in the searched text ends the outer object, which fixes `evaluation` as its
  // last member and shows that it is written exactly as a directly read answer would be.
  EXPECT_NE(text.find(std::string(R"("evaluation":)") + kWritten + "}"), std::string::npos);
}

TEST(EvaluationRecords, BandLabelsAndTokenUsage) {
  // The written label can differ from the enumerator: Strong becomes "Strong Fit", while
  // Ineligible keeps its bare name.
  EXPECT_EQ(json_text(fit_band_to_value(FitBand::Strong)), R"("Strong Fit")");
  EXPECT_EQ(json_text(fit_band_to_value(FitBand::Ineligible)), R"("Ineligible")");
  // No usage at all is written as an empty list, not null, so a reader can iterate over it without
  // a special case.
  EXPECT_EQ(to_json_text(std::vector<TokenUsage>{}), "[]");
  EXPECT_EQ(to_json_text(std::vector{TokenUsage{"claude", 3, 100, 20}}),
            R"([{"model":"claude","calls":3,"input_tokens":100,"output_tokens":20}])");
}

}  // namespace
}  // namespace marrowin
