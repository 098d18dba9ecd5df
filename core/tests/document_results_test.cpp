// The document commands' answers: every key written in declared order, null
// for what is absent, the omitted bullets as [position, text] pairs and the
// nested documents and notes in their own declared order.
#include "core/records/document_results.h"

#include <gtest/gtest.h>

#include "core/records/json_io.h"

namespace marrowin {
namespace {

constexpr std::string_view kEmptyResume =
    R"({"name":"","headline":"","contact":[],"summary":"","experience":[],"education":[],)"
    R"("skills":[],"languages":[],"paper":""})";

TEST(DocumentResultWriter, FindingsAndTailoring) {
  EXPECT_EQ(to_json_text(GateFinding{Severity::Warn, "length", "The letter runs to 2 pages."}),
            R"({"severity":"warn","path":"length","message":"The letter runs to 2 pages."})");

  TailoredRole kept_all{0, "Acme", "Engineer", {{0, "Led X", "Led X", {}}}, {}};
  EXPECT_EQ(to_json_text(kept_all),
            R"({"role_index":0,"company":"Acme","title":"Engineer","bullets":[{"source_index":0,)"
            R"("original":"Led X","proposed":"Led X","issues":[]}],"omitted":[]})");

  TailorResult result;
  result.summary_original = "Base.";
  result.summary_proposed = "Tailored.";
  result.summary_issues = {{Severity::Block, "summary", "Names a \"fact\" the profile lacks."}};
  result.roles = {{1,
                   "Initech",
                   "Analyst",
                   {{2,
                     "Cut costs",
                     "Cut costs by 10%",
                     {{Severity::Warn, "experience.1.bullets.0", "Check"}}}},
                   {{0, "Led the migration"}, {3, ""}}}};
  result.skills_proposed = {"Go"};
  result.rationale = "Focus on data.";
  EXPECT_EQ(
      to_json_text(result),
      R"({"summary_original":"Base.","summary_proposed":"Tailored.","summary_issues":)"
      R"([{"severity":"block","path":"summary","message":"Names a \"fact\" the profile lacks."}],)"
      R"("roles":[{"role_index":1,"company":"Initech","title":"Analyst","bullets":[{"source_index":2,)"
      R"("original":"Cut costs","proposed":"Cut costs by 10%","issues":[{"severity":"warn",)"
      R"("path":"experience.1.bullets.0","message":"Check"}]}],)"
      R"("omitted":[[0,"Led the migration"],[3,""]]}],"skills_proposed":["Go"],"skill_issues":[],)"
      R"("rationale":"Focus on data.","doc":)" +
          std::string(kEmptyResume) + "}");
}

TEST(DocumentResultWriter, ReportsAndPreviews) {
  AtsReport none;
  none.pages = 1;
  none.extracted_chars = 1234;
  none.name_found = true;
  none.coverage = 1;
  EXPECT_EQ(to_json_text(none),
            R"({"pages":1,"extracted_chars":1234,"name_found":true,"missing_sections":[],)"
            R"("companies_in_order":false,"keywords":[],"coverage":1.0,"problems":[]})");

  AtsReport half = none;
  half.missing_sections = {"Skills"};
  half.keywords = {{"go", true}, {"rust", false}};
  half.coverage = 0.5;
  half.problems = {"Two columns."};
  EXPECT_EQ(to_json_text(ExportResult{"/home/a/cv.pdf", half}),
            R"({"path":"/home/a/cv.pdf","ats":{"pages":1,"extracted_chars":1234,)"
            R"("name_found":true,"missing_sections":["Skills"],"companies_in_order":false,)"
            R"("keywords":[{"keyword":"go","found":true},{"keyword":"rust","found":false}],)"
            R"("coverage":0.5,"problems":["Two columns."]}})");

  EXPECT_EQ(to_json_text(ResumePreview{{"<svg/>", "<svg>2</svg>"}, {}}),
            R"({"pages":["<svg/>","<svg>2</svg>"],"issues":[]})");
  EXPECT_EQ(to_json_text(LetterPreview{{}, {{Severity::Warn, "length", "Long."}}, 312}),
            R"({"pages":[],"issues":[{"severity":"warn","path":"length","message":"Long."}],)"
            R"("words":312})");
}

TEST(DocumentResultWriter, SavedDocumentsWriteNullForWhatIsAbsent) {
  EXPECT_EQ(to_json_text(SavedResume{}),
            R"({"doc":)" + std::string(kEmptyResume) +
                R"(,"template":"clean","saved_at":null,"exported_to":null})");

  SavedLetter fresh;
  fresh.doc.closing = "Kind regards,";
  EXPECT_EQ(to_json_text(fresh),
            R"({"doc":{"name":"","contact":[],"date":"","recipient":[],"subject":"",)"
            R"("salutation":"","opening":"","highlights":[],"body":[],"closing":"Kind regards,",)"
            R"("signature":"","paper":"","lang":""},"template":"clean","notes":null,)"
            R"("saved_at":null,"exported_to":null,"fit_warning":null})");

  SavedLetter written;
  written.template_ = Template::Modern;
  written.notes = LetterNotes{
      {{"Go", "gap", "none"}}, {"ready", "Fine.", {}}, {}, {"x"}, "2024-03-01T09:30:00+00:00", "m"};
  written.saved_at = "2024-03-01T09:30:00+00:00";
  written.exported_to = "/home/a/letter.pdf";
  written.fit_warning = "Your experience match for this role scored 40.";
  EXPECT_EQ(
      to_json_text(written),
      R"({"doc":)" + to_json_text(written.doc) + "," +
          R"("template":"modern","notes":{"requirements":[{"requirement":"Go","status":"gap",)"
          R"("evidence":"none"}],"review":{"verdict":"ready","overall":"Fine.","findings":[]},)"
          R"("changes":[],"declined":["x"],"written_at":"2024-03-01T09:30:00+00:00","model":"m"},)"
          R"("saved_at":"2024-03-01T09:30:00+00:00","exported_to":"/home/a/letter.pdf",)"
          R"("fit_warning":"Your experience match for this role scored 40."})");
}

}  // namespace
}  // namespace marrowin
