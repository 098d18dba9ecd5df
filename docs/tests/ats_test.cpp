#include "docs/ats.h"

#include <gtest/gtest.h>

#include "docs/render/render.h"
#include "docs/tests/sample_documents.h"

namespace marrowin {
namespace {

TEST(NormalizedText, LowerCaseWithSingleSpaces) {
  EXPECT_EQ(normalized_text("  Ada\n\n LOVELACE\t\u00a0ÄÖ \u2028"), "ada lovelace äö");
  EXPECT_EQ(normalized_text(" \n "), "");
}

TEST(ContainsWord, WholeWordsOnly) {
  struct Case {
    std::string_view text;
    std::string_view keyword;
    bool found;
  };
  const Case cases[] = {
      {"going to go2 places", "go", false},
      {"we use go, daily", "go", true},
      {"stack (go) here", "Go", true},
      {"going then go", "go", true},  // the search moves past a rejected match
      {"c++ and rust", "C++", true},  // a keyword ending in a sign, then a space
      {"c++x", "c++", false},         // a letter right after the sign still touches
      {"goal", "go", false},
      {"ago", "go", false},
      {"naïvego", "go", false},  // a non-ASCII letter touches the start
      {"go١", "go", false},      // so does a non-ASCII digit
      {"go—fast", "go", true},
      {"go", "go", true},
      {"machine learning", "machine  learning", false},  // the text has single spaces only
      {"anything", "", false},
      {"müller gmbh", "MÜLLER", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contains_word(c.text, c.keyword), c.found) << c.text << " / " << c.keyword;
  }
}

ResumeDoc roles_at(std::vector<std::string> companies) {
  ResumeDoc doc;
  for (std::string& company : companies)
    doc.experience.push_back(ResumeRole{.company = std::move(company)});
  return doc;
}

TEST(CompaniesInOrder, RolesReadBackInDocumentOrder) {
  struct Case {
    std::string_view text;
    std::vector<std::string> companies;
    bool in_order;
  };
  const Case cases[] = {
      {"acme then beta", {}, true},
      {"acme then beta", {"Acme", "Beta"}, true},
      {"beta then acme", {"Acme", "Beta"}, false},
      {"acme then beta", {"Acme", "Acme"}, true},  // the same company twice
      {"beta then acme", {"Acme", "Gamma"}, false},
      // A role without a company neither breaks nor moves the order.
      {"acme then beta", {"Acme", "", "Beta"}, true},
      {"acme then beta", {"Acme", "  ", "Beta"}, true},
      // A company typed with doubled spaces or capitals still matches the text.
      {"big co then beta", {"Big  Co", "BETA"}, true},
      // A mention of a later company before the work history does not count.
      {"left beta for acme. experience beta acme", {"Beta", "Acme"}, true},
      {"summary acme. experience beta", {"Beta", "Acme"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(companies_in_order(c.text, roles_at(c.companies)), c.in_order) << c.text;
  }
}

TEST(MissingHeadings, OnlyForSectionsTheDocumentHas) {
  ResumeDoc doc = roles_at({"Acme"});
  EXPECT_EQ(missing_headings("nothing", doc), (std::vector<std::string>{"Experience"}));
  EXPECT_TRUE(missing_headings("experienced", doc).empty());  // a plain substring
  doc.skills = {"Go"};
  doc.education = {ResumeEducation{}};
  EXPECT_EQ(missing_headings("skills", doc), (std::vector<std::string>{"Experience", "Education"}));
  EXPECT_TRUE(missing_headings("", ResumeDoc{}).empty());
}

TEST(AtsCheck, UnreadablePdfReportsEveryProblemInOrder) {
  ResumeDoc doc = test::sample_resume();
  const AtsReport report = ats_check("not a pdf", 3, doc, {"Go", "Rust"});
  EXPECT_EQ(report.pages, 3u);
  EXPECT_EQ(report.extracted_chars, 0u);
  EXPECT_FALSE(report.name_found);
  EXPECT_EQ(report.missing_sections,
            (std::vector<std::string>{"Experience", "Skills", "Education"}));
  EXPECT_FALSE(report.companies_in_order);
  EXPECT_EQ(report.coverage, 0.0);
  EXPECT_EQ(
      report.problems,
      (std::vector<std::string>{
          "Almost no text could be read from the PDF, so most tracking systems would see a "
          "blank resume.",
          "Your name couldn't be read from the PDF.", "The “Experience” heading couldn't be read.",
          "The “Skills” heading couldn't be read.", "The “Education” heading couldn't be read.",
          "Your roles don't read back in order, which can scramble your work history in "
          "tracking systems.",
          "The resume runs to 3 pages. Most recruiters expect one or two."}));
}

TEST(AtsCheck, BlankNameIsNeverFoundAndNoKeywordsMeanFullCoverage) {
  const AtsReport report = ats_check("", 2, ResumeDoc{.name = " \t "}, {});
  EXPECT_FALSE(report.name_found);
  EXPECT_TRUE(report.companies_in_order);
  EXPECT_TRUE(report.keywords.empty());
  EXPECT_EQ(report.coverage, 1.0);
  // Two pages are expected; only the text and the name are missing.
  EXPECT_EQ(report.problems.size(), 2u);
}

// The project's own PDFs must pass the check they are meant for.
TEST(AtsCheck, RenderedResumesReadBackCompletely) {
  const ResumeDoc doc = test::sample_resume();
  for (Template design : {Template::Clean, Template::Modern}) {
    SCOPED_TRACE(enum_name(design));
    auto pdf = render_resume(doc, design, OutputKind::Pdf);
    ASSERT_TRUE(pdf) << pdf.error();
    const AtsReport report =
        ats_check(pdf->parts[0], pdf->pages, doc, {"Kubernetes", "go", "C++", "Rust"});
    EXPECT_EQ(report.pages, 1u);
    EXPECT_GT(report.extracted_chars, 200u);
    EXPECT_TRUE(report.name_found);
    EXPECT_TRUE(report.missing_sections.empty());
    EXPECT_TRUE(report.companies_in_order);
    EXPECT_TRUE(report.problems.empty()) << report.problems[0];
    ASSERT_EQ(report.keywords.size(), 4u);
    EXPECT_EQ(report.keywords[0].keyword, "Kubernetes");
    EXPECT_TRUE(report.keywords[0].found);
    EXPECT_TRUE(report.keywords[1].found);
    EXPECT_TRUE(report.keywords[2].found);
    EXPECT_FALSE(report.keywords[3].found);
    EXPECT_EQ(report.coverage, 0.75);
  }
}

TEST(AtsCheck, RenderedRolesWithoutCompanyOrWithDoubledSpacesStayInOrder) {
  ResumeDoc doc = test::sample_resume();
  doc.experience[0].company = "Analytical  Engines";
  ResumeRole freelance{.title = "Freelance consultant", .start = "2014", .end = "2016"};
  doc.experience.push_back(freelance);
  for (Template design : {Template::Clean, Template::Modern}) {
    auto pdf = render_resume(doc, design, OutputKind::Pdf);
    ASSERT_TRUE(pdf) << pdf.error();
    const AtsReport report = ats_check(pdf->parts[0], pdf->pages, doc, {});
    EXPECT_TRUE(report.companies_in_order) << enum_name(design);
    EXPECT_TRUE(report.problems.empty()) << enum_name(design);
  }
}

TEST(AtsCheck, TextThresholdIsTwoHundredBytes) {
  // Forty words of four letters and their single spaces: 199 bytes; one
  // letter more reaches 200.
  std::string name;
  for (int i = 0; i < 40; ++i)
    name += i == 0 ? "abcd" : " abcd";
  for (const auto& [extra, problem] : {std::pair{"", true}, std::pair{"e", false}}) {
    const ResumeDoc doc{.name = name + extra};
    auto pdf = render_resume(doc, Template::Clean, OutputKind::Pdf);
    ASSERT_TRUE(pdf) << pdf.error();
    const AtsReport report = ats_check(pdf->parts[0], pdf->pages, doc, {});
    EXPECT_EQ(report.extracted_chars, name.size() + std::string_view(extra).size());
    EXPECT_TRUE(report.name_found);  // across the lines it wraps over
    EXPECT_EQ(report.problems.size(), problem ? 1u : 0u);
  }
}

}  // namespace
}  // namespace marrowin
