// The tailoring plan and the follow-up message read from the AI's answers:
// every key required, indexes unsigned, key faults reported in byte order.
#include <gtest/gtest.h>

#include "core/records/followup_message.h"
#include "core/records/tailor_plan.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::Case;
using test::value_outcome;

TEST(TailorPlanReader, RequiredKeysIndexesAndOrderOfFaults) {
  const Case plans[] = {
      {R"({"summary":"","roles":[],"skills":[],"rationale":""})",
       R"(ok: {"summary":"","roles":[],"skills":[],"rationale":""})"},
      {R"({"summary":"S","roles":[{"role_index":7,"bullets":[[0,"t"],{"text":"u","source_index":2}]}],"skills":["Go"],"rationale":"R","extra":[{}]})",
       R"(ok: {"summary":"S","roles":[{"role_index":7,"bullets":[{"source_index":0,"text":"t"},{"source_index":2,"text":"u"}]}],"skills":["Go"],"rationale":"R"})"},
      // The answer's text was parsed before: a repeated key keeps its last value.
      {R"({"summary":"a","roles":[],"skills":[],"rationale":"","summary":"b"})",
       R"(ok: {"summary":"b","roles":[],"skills":[],"rationale":""})"},
      {R"({"summary":"","roles":[],"skills":[]})", "missing field `rationale`"},
      {R"({"skills":[],"rationale":""})", "missing field `summary`"},
      // `roles` sorts before `summary`, so its fault is the one reported.
      {R"({"summary":1,"roles":{},"skills":[],"rationale":""})",
       "invalid type: map, expected a sequence"},
      {R"({"summary":"","roles":[],"skills":"Go","rationale":""})",
       R"(invalid type: string "Go", expected a sequence)"},
      {R"(["",[],[]])", "invalid length 3, expected struct TailorPlan with 4 elements"},
      {R"(["",[],[],"",null])", "invalid length 5, expected fewer elements in array"},
      {"42", "invalid type: integer `42`, expected struct TailorPlan"},
  };
  for (const auto& c : plans)
    EXPECT_EQ(value_outcome<TailorPlan>(c.input), c.outcome) << c.input;

  const Case roles[] = {
      {R"([3,[[0,"text"]]])",
       R"(ok: {"role_index":3,"bullets":[{"source_index":0,"text":"text"}]})"},
      {R"({"role_index":18446744073709551615,"bullets":[]})",
       R"(ok: {"role_index":18446744073709551615,"bullets":[]})"},
      {R"({"role_index":-1,"bullets":[]})", "invalid value: integer `-1`, expected usize"},
      {R"({"role_index":1.5,"bullets":[]})", "invalid type: floating point `1.5`, expected usize"},
      {R"({"role_index":"1","bullets":[]})", R"(invalid type: string "1", expected usize)"},
      {R"({"role_index":null,"bullets":[]})", "invalid type: null, expected usize"},
      {R"([-2,[]])", "invalid value: integer `-2`, expected usize"},
      {"[3]", "invalid length 1, expected struct PlanRole with 2 elements"},
      {R"({"bullets":[]})", "missing field `role_index`"},
      {R"({"role_index":0,"bullets":{"source_index":0,"text":""}})",
       "invalid type: map, expected a sequence"},
      {R"({"role_index":0,"bullets":[[0,"a"],{"source_index":1}]})", "missing field `text`"},
      {R"({"role_index":0,"bullets":[[0,"a"],[1]]})",
       "invalid length 1, expected struct PlanBullet with 2 elements"},
      {R"({"role_index":0,"bullets":[["0","a"]]})", R"(invalid type: string "0", expected usize)"},
  };
  for (const auto& c : roles)
    EXPECT_EQ(value_outcome<PlanRole>(c.input), c.outcome) << c.input;
}

TEST(MessageReader, ReadsAndWritesBothKeys) {
  const Case cases[] = {
      {R"({"subject":"","body":"Thanks"})", R"(ok: {"subject":"","body":"Thanks"})"},
      {R"({"body":"Line 1\nLine 2","subject":"Re: \"Role\""})",
       R"(ok: {"subject":"Re: \"Role\"","body":"Line 1\nLine 2"})"},
      {R"(["Hello","Thanks"])", R"(ok: {"subject":"Hello","body":"Thanks"})"},
      {R"({"body":"Thanks"})", "missing field `subject`"},
      {R"({"subject":"Hi"})", "missing field `body`"},
      {R"({"subject":null,"body":"x"})", "invalid type: null, expected a string"},
      {R"(["Hello"])", "invalid length 1, expected struct Message with 2 elements"},
      {R"(["Hello","Thanks","x"])", "invalid length 3, expected fewer elements in array"},
      {R"("Thanks")", R"(invalid type: string "Thanks", expected struct Message)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Message>(c.input), c.outcome) << c.input;
}

}  // namespace
}  // namespace marrowin
