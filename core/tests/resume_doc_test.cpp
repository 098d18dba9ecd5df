// The resume document: every key optional and empty by default, null refused,
// written with every key in declared order by the writer and in byte order
// through the value writer, and read back unchanged from either.
#include "core/records/resume_doc.h"

#include <gtest/gtest.h>

#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::args_outcome;
using test::Case;
using test::value_outcome;

std::string ok(const ResumeDoc& doc) {
  return "ok: " + to_json_text(doc);
}

ResumeDoc full_doc() {
  ResumeDoc doc;
  doc.name = "Ada \"A\" Lovelace";
  doc.headline = "Engineer";
  doc.contact = {"ada@example.com", "Berlin"};
  doc.summary = "Builds things.\nCarefully.";
  doc.experience = {{"Example Co", "Engineer", "", "2019", "now", {"Led the migration", ""}},
                    {"Other", "Intern", "Paris", "2018", "2018", {}}};
  doc.education = {{"Uni", "BSc", "2016", "2019"}};
  doc.skills = {"Go", "C++"};
  doc.languages = {"German (C1)"};
  doc.paper = "us-letter";
  return doc;
}

TEST(ResumeDocWriter, EveryKeyInBothOrders) {
  EXPECT_EQ(to_json_text(ResumeDoc{}),
            R"({"name":"","headline":"","contact":[],"summary":"","experience":[],)"
            R"("education":[],"skills":[],"languages":[],"paper":""})");
  EXPECT_EQ(json_text(to_json_value(ResumeDoc{})),
            R"({"contact":[],"education":[],"experience":[],"headline":"","languages":[],)"
            R"("name":"","paper":"","skills":[],"summary":""})");

  ResumeDoc doc;
  doc.experience = {{"Co", "T", "L", "S", "E", {"b"}}};
  doc.education = {{"Uni", "BSc", "2016", "2019"}};
  EXPECT_EQ(
      to_json_text(doc),
      R"({"name":"","headline":"","contact":[],"summary":"","experience":)"
      R"([{"company":"Co","title":"T","location":"L","start":"S","end":"E","bullets":["b"]}],)"
      R"("education":[{"institution":"Uni","degree":"BSc","start":"2016","end":"2019"}],)"
      R"("skills":[],"languages":[],"paper":""})");
  EXPECT_EQ(json_text(to_json_value(doc)),
            R"({"contact":[],"education":[{"degree":"BSc","end":"2019","institution":"Uni",)"
            R"("start":"2016"}],"experience":[{"bullets":["b"],"company":"Co","end":"E",)"
            R"("location":"L","start":"S","title":"T"}],"headline":"","languages":[],"name":"",)"
            R"("paper":"","skills":[],"summary":""})");
}

TEST(ResumeDocReader, StoredAndSentDocumentsReadBackUnchanged) {
  const ResumeDoc doc = full_doc();
  // Stored: through the value writer, as text, then the value reader.
  EXPECT_EQ(value_outcome<ResumeDoc>(json_text(to_json_value(doc))), ok(doc));
  // Sent back by the page: the writer's text as the "doc" argument.
  EXPECT_EQ(args_outcome<ResumeDoc>(R"({"doc":)" + to_json_text(doc) + "}", "doc", "resume_save"),
            ok(doc));
}

TEST(ResumeDocReader, DefaultsAndFaults) {
  ResumeDoc named;
  named.name = "Full Name";
  ResumeDoc with_role;
  with_role.experience = {{"Example Co", "Engineer", "", "", "", {}}};
  ResumeDoc with_education;
  with_education.education = {{"Uni", "BSc", "", ""}, {}};
  const Case cases[] = {
      {"{}", ok({})},
      {"[]", ok({})},
      {R"({"Name":"x","template":"modern","extra":{"deep":[1]}})", ok({})},
      {R"(["Full Name"])", ok(named)},
      {R"({"experience":[["Example Co","Engineer"]]})", ok(with_role)},
      {R"({"education":[["Uni","BSc"],{"gpa":"3.9"}]})", ok(with_education)},
      {R"({"name":null})", "invalid type: null, expected a string"},
      {R"({"skills":null})", "invalid type: null, expected a sequence"},
      {R"({"skills":["a",null]})", "invalid type: null, expected a string"},
      {R"({"languages":[{"name":"German","level":"C1"}]})", "invalid type: map, expected a string"},
      // Keys are read in byte order: `contact` before `name`.
      {R"({"name":1,"contact":2})", "invalid type: integer `2`, expected a sequence"},
      {R"([1,2])", "invalid type: integer `1`, expected a string"},
      {R"(["","",[],"",[],[],[],[],"",""])", "invalid length 10, expected fewer elements in array"},
      {R"({"experience":[["","","","","",[],7]]})",
       "invalid length 7, expected fewer elements in array"},
      {R"({"experience":["Example Co"]})",
       R"(invalid type: string "Example Co", expected struct ResumeRole)"},
      {R"({"experience":[{"bullets":[3]}]})", "invalid type: integer `3`, expected a string"},
      {R"({"education":["Uni"]})",
       R"(invalid type: string "Uni", expected struct ResumeEducation)"},
      {R"({"education":[{"start":2016}]})", "invalid type: integer `2016`, expected a string"},
      {R"({"education":[{"institution":1,"degree":2}]})",
       "invalid type: integer `2`, expected a string"},
      {R"({"education":[["a","b","c","d","e"]]})",
       "invalid length 5, expected fewer elements in array"},
      {R"({"education":{}})", "invalid type: map, expected a sequence"},
      {"null", "invalid type: null, expected struct ResumeDoc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<ResumeDoc>(c.input), c.outcome) << c.input;
}

TEST(ResumeDocReader, ArgumentErrorsNameTheCommand) {
  EXPECT_EQ(args_outcome<ResumeDoc>(R"({"doc":null})", "doc", "resume_save"),
            "invalid args `doc` for command `resume_save`: invalid type: null, expected struct "
            "ResumeDoc");
  EXPECT_EQ(args_outcome<ResumeDoc>(R"({"template":"clean"})", "doc", "resume_render"),
            "invalid args `doc` for command `resume_render`: command resume_render missing "
            "required key doc");
}

}  // namespace
}  // namespace marrowin
