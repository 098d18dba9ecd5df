// The letter document: every key optional and empty by default (no default
// words for paper or language), null refused, both written forms, and a
// stored letter read back unchanged.
#include "core/records/letter_doc.h"

#include <gtest/gtest.h>

#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::args_outcome;
using test::Case;
using test::value_outcome;

constexpr const char* kEmptyLetter =
    R"({"name":"","contact":[],"date":"","recipient":[],"subject":"","salutation":"",)"
    R"("opening":"","highlights":[],"body":[],"closing":"","signature":"","paper":"","lang":""})";

std::string ok(const LetterDoc& doc) {
  return "ok: " + to_json_text(doc);
}

TEST(LetterDocWriter, EveryKeyInBothOrders) {
  EXPECT_EQ(to_json_text(LetterDoc{}), kEmptyLetter);
  EXPECT_EQ(json_text(to_json_value(LetterDoc{})),
            R"({"body":[],"closing":"","contact":[],"date":"","highlights":[],"lang":"",)"
            R"("name":"","opening":"","paper":"","recipient":[],"salutation":"","signature":"",)"
            R"("subject":""})");
}

TEST(LetterDocReader, StoredLetterReadsBackUnchanged) {
  const LetterDoc letter{"Ada",
                         {"ada@example.com"},
                         "1. März 2024",
                         {"Team", "Acme"},
                         "Re: \"Role\"",
                         "Dear team,",
                         "I write…",
                         {"Built X", "Led Y"},
                         {"P1", "P2"},
                         "Kind regards,",
                         "Ada",
                         "a4",
                         "de"};
  EXPECT_EQ(value_outcome<LetterDoc>(json_text(to_json_value(letter))), ok(letter));
  EXPECT_EQ(
      args_outcome<LetterDoc>(R"({"doc":)" + to_json_text(letter) + "}", "doc", "letter_save"),
      ok(letter));
}

TEST(LetterDocReader, DefaultsAndFaults) {
  LetterDoc named;
  named.name = "N";
  named.contact = {"C"};
  LetterDoc second_subject;
  second_subject.subject = "second";
  const Case cases[] = {
      {"{}", std::string("ok: ") + kEmptyLetter},
      {"[]", std::string("ok: ") + kEmptyLetter},
      {R"({"Name":"x"})", ok({})},
      {R"({"extra":{"deep":[1,2]}})", ok({})},
      {R"(["N",["C"]])", ok(named)},
      // The page's text is parsed before reading: the later key wins.
      {R"({"subject":"first","subject":"second"})", ok(second_subject)},
      {R"({"name":null})", "invalid type: null, expected a string"},
      {R"({"body":null})", "invalid type: null, expected a sequence"},
      {R"({"body":"one paragraph"})",
       R"(invalid type: string "one paragraph", expected a sequence)"},
      {R"({"recipient":["a",1]})", "invalid type: integer `1`, expected a string"},
      {R"(["",[],"",[],"","","",[],[],"","","","",""])",
       "invalid length 14, expected fewer elements in array"},
      {"true", "invalid type: boolean `true`, expected struct LetterDoc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<LetterDoc>(c.input), c.outcome) << c.input;
  EXPECT_EQ(args_outcome<LetterDoc>(R"({"doc":null})", "doc", "letter_save"),
            "invalid args `doc` for command `letter_save`: invalid type: null, expected struct "
            "LetterDoc");
}

}  // namespace
}  // namespace marrowin
