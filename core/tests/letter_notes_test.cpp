// The letter notes: every key required, null refused, nested review and
// requirements read whole, and the two written forms.
#include "core/records/letter_notes.h"

#include <gtest/gtest.h>

#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::Case;
using test::value_outcome;

constexpr const char* kReview = R"({"verdict":"ready","overall":"","findings":[]})";

LetterNotes sample_notes() {
  return {{{"Go", "matched", "5 years"}},
          {"minor_fixes", "Clear.", {{"tone", "", "Stiff", "Loosen"}}},
          {"Shorter opening"},
          {"Add a metric: the profile has none"},
          "2024-03-01T09:30:00.250+00:00",
          "model-x"};
}

TEST(LetterNotesWriter, DeclaredOrderAsTextByteOrderAsStored) {
  const LetterNotes notes = sample_notes();
  EXPECT_EQ(
      to_json_text(notes),
      R"({"requirements":[{"requirement":"Go","status":"matched","evidence":"5 years"}],)"
      R"("review":{"verdict":"minor_fixes","overall":"Clear.","findings":[{"area":"tone",)"
      R"("quote":"","problem":"Stiff","suggestion":"Loosen"}]},"changes":["Shorter opening"],)"
      R"("declined":["Add a metric: the profile has none"],)"
      R"("written_at":"2024-03-01T09:30:00.250+00:00","model":"model-x"})");
  const std::string stored = json_text(to_json_value(notes));
  EXPECT_EQ(stored,
            R"({"changes":["Shorter opening"],"declined":["Add a metric: the profile has none"],)"
            R"("model":"model-x","requirements":[{"evidence":"5 years","requirement":"Go",)"
            R"("status":"matched"}],"review":{"findings":[{"area":"tone","problem":"Stiff",)"
            R"("quote":"","suggestion":"Loosen"}],"overall":"Clear.","verdict":"minor_fixes"},)"
            R"("written_at":"2024-03-01T09:30:00.250+00:00"})");
  EXPECT_EQ(value_outcome<LetterNotes>(stored), "ok: " + to_json_text(notes));
}

TEST(LetterNotesReader, EveryKeyRequired) {
  const std::string review = kReview;
  const Case cases[] = {
      {R"({"requirements":[],"review":)" + review +
           R"(,"changes":[],"declined":[],"written_at":"yesterday","model":"m","version":2})",
       R"(ok: {"requirements":[],"review":)" + review +
           R"(,"changes":[],"declined":[],"written_at":"yesterday","model":"m"})"},
      {R"({"requirements":[],"review":)" + review +
           R"(,"changes":[],"declined":[],"written_at":""})",
       "missing field `model`"},
      {R"({"review":)" + review + R"(,"changes":[],"declined":[],"written_at":""})",
       "missing field `requirements`"},
      {R"({"requirements":[],"review":)" + review +
           R"(,"changes":[],"declined":[],"written_at":null,"model":"m"})",
       "invalid type: null, expected a string"},
      {R"({"review":null})", "invalid type: null, expected struct Review"},
      {R"({"review":{"verdict":"ready"}})", "missing field `overall`"},
      {R"({"changes":null})", "invalid type: null, expected a sequence"},
      {R"({"declined":["a",false]})", "invalid type: boolean `false`, expected a string"},
      {R"({"requirements":[{"requirement":"a","status":"b"}]})", "missing field `evidence`"},
      {R"([[],)" + review + R"(,[],[],""])",
       "invalid length 5, expected struct LetterNotes with 6 elements"},
      {"[]", "invalid length 0, expected struct LetterNotes with 6 elements"},
      {R"([[],)" + review + R"(,[],[],"","m",0])",
       "invalid length 7, expected fewer elements in array"},
      {R"("notes")", R"(invalid type: string "notes", expected struct LetterNotes)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<LetterNotes>(c.input), c.outcome) << c.input;
}

}  // namespace
}  // namespace marrowin
