// The letter stages' answers: a draft whose keys all have defaults, the
// review records whose keys are all required, and their two written forms.
#include <gtest/gtest.h>

#include "core/records/letter_pipeline.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::Case;
using test::value_outcome;

// A draft as the writer gives it back: the JSON texts given for its first
// three fields and its requirements, every other field at its default.
std::string draft_with(std::string_view language, std::string_view recipient,
                       std::string_view subject, std::string_view requirements = "[]") {
  return "ok: {\"language\":" + std::string(language) + ",\"recipient\":" + std::string(recipient) +
         ",\"subject\":" + std::string(subject) +
         R"(,"salutation":"","opening":"","highlights":[],"body":[],"closing":"","requirements":)" +
         std::string(requirements) + R"(,"changes":[],"declined":[]})";
}

TEST(DraftReader, EveryKeyDefaultsAndNullIsRefused) {
  const std::string empty = draft_with(R"("")", "[]", R"("")");
  const Case cases[] = {
      {"{}", empty},
      {"[]", empty},
      {R"({"comment":{"x":[1]},"language":"de"})", draft_with(R"("de")", "[]", R"("")")},
      {R"(["en",[],"Hello"])", draft_with(R"("en")", "[]", R"("Hello")")},
      {R"({"recipient":["Team","Acme"],"requirements":[["Go","partial","5 years"]]})",
       draft_with(R"("")", R"(["Team","Acme"])", R"("")",
                  R"([{"requirement":"Go","status":"partial","evidence":"5 years"}])")},
      {R"({"subject":null})", "invalid type: null, expected a string"},
      {R"({"body":"one paragraph"})",
       R"(invalid type: string "one paragraph", expected a sequence)"},
      {R"({"highlights":["a",null]})", "invalid type: null, expected a string"},
      {R"(["en",5])", "invalid type: integer `5`, expected a sequence"},
      {R"(["","",""])", R"(invalid type: string "", expected a sequence)"},
      {R"(["",[],"","","",[],[],"",[],[],[],[]])",
       "invalid length 12, expected fewer elements in array"},
      {R"("Dear team")", R"(invalid type: string "Dear team", expected struct Draft)"},
      {R"({"requirements":[{"requirement":"Go","status":"gap"}]})", "missing field `evidence`"},
      {R"({"requirements":{}})", "invalid type: map, expected a sequence"},
      // A fault in a later element is the whole answer's fault.
      {R"({"requirements":[["a","b","c"],["a","b"]]})",
       "invalid length 2, expected struct Requirement with 3 elements"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Draft>(c.input), c.outcome) << c.input;
}

TEST(ReviewReader, EveryKeyRequired) {
  const Case reviews[] = {
      {R"({"verdict":"ready","overall":"Good.","findings":[]})",
       R"(ok: {"verdict":"ready","overall":"Good.","findings":[]})"},
      {R"({"verdict":"odd","overall":"","findings":[["tone","","Stiff","Loosen"]],"x":1})",
       R"(ok: {"verdict":"odd","overall":"","findings":[{"area":"tone","quote":"","problem":"Stiff","suggestion":"Loosen"}]})"},
      {R"({"verdict":"ready"})", "missing field `overall`"},
      {R"({"overall":"x","findings":[]})", "missing field `verdict`"},
      {R"({"findings":null})", "invalid type: null, expected a sequence"},
      {R"(["ready","Good."])", "invalid length 2, expected struct Review with 3 elements"},
      {R"(["ready","Good.",[],1])", "invalid length 4, expected fewer elements in array"},
      {R"({"verdict":"ready","overall":"","findings":[{"area":"tone","quote":""}]})",
       "missing field `problem`"},
      {R"({"verdict":"ready","overall":"","findings":[["tone","","x"]]})",
       "invalid length 3, expected struct Finding with 4 elements"},
      {R"({"verdict":"ready","overall":"","findings":[7]})",
       "invalid type: integer `7`, expected struct Finding"},
      {"null", "invalid type: null, expected struct Review"},
  };
  for (const auto& c : reviews)
    EXPECT_EQ(value_outcome<Review>(c.input), c.outcome) << c.input;

  const Case requirements[] = {
      {R"(["a","b","c"])", R"(ok: {"requirement":"a","status":"b","evidence":"c"})"},
      {R"({"status":"gap","evidence":""})", "missing field `requirement`"},
      {R"({"requirement":"a","status":null,"evidence":""})",
       "invalid type: null, expected a string"},
      {"[]", "invalid length 0, expected struct Requirement with 3 elements"},
      {"true", "invalid type: boolean `true`, expected struct Requirement"},
  };
  for (const auto& c : requirements) {
    EXPECT_EQ(value_outcome<Requirement>(c.input), c.outcome) << c.input;
  }
}

TEST(LetterPipelineWriter, TextInDeclaredOrderValueInByteOrder) {
  const Requirement requirement{"Go", "matched", "Built \"X\""};
  EXPECT_EQ(to_json_text(requirement),
            R"({"requirement":"Go","status":"matched","evidence":"Built \"X\""})");
  EXPECT_EQ(json_text(to_json_value(requirement)),
            R"({"evidence":"Built \"X\"","requirement":"Go","status":"matched"})");

  const Review review{"minor_fixes", "Clear.", {{"tone", "q", "p", "s"}}};
  EXPECT_EQ(to_json_text(review),
            R"({"verdict":"minor_fixes","overall":"Clear.","findings":)"
            R"([{"area":"tone","quote":"q","problem":"p","suggestion":"s"}]})");
  EXPECT_EQ(json_text(to_json_value(review)),
            R"({"findings":[{"area":"tone","problem":"p","quote":"q","suggestion":"s"}],)"
            R"("overall":"Clear.","verdict":"minor_fixes"})");
  EXPECT_EQ(to_json_text(Review{"ready", "", {}}),
            R"({"verdict":"ready","overall":"","findings":[]})");
}

TEST(LetterPipelineWriter, StageEvents) {
  EXPECT_EQ(to_json_text(StageEvent{7, LetterStage::Reviewing}),
            R"({"job_id":7,"stage":"reviewing"})");
  EXPECT_EQ(to_json_text(StageEvent{-1, LetterStage::Drafting}),
            R"({"job_id":-1,"stage":"drafting"})");
  EXPECT_EQ(to_json_text(StageEvent{9, LetterStage::Revising}),
            R"({"job_id":9,"stage":"revising"})");
}

}  // namespace
}  // namespace marrowin
