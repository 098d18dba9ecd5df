#include "docs/render/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "docs/ats.h"
#include "docs/render/templates.h"
#include "docs/tests/pdf_lookups.h"
#include "docs/tests/sample_documents.h"
#include "docs/unicode_text.h"

namespace marrowin {
namespace {

using test::sample_letter;
using test::sample_resume;

struct Design {
  DocumentKind kind;
  Template design;
};

constexpr Design kDesigns[] = {{DocumentKind::Letter, Template::Clean},
                               {DocumentKind::Letter, Template::Modern},
                               {DocumentKind::Resume, Template::Clean},
                               {DocumentKind::Resume, Template::Modern}};

std::string design_name(const Design& d) {
  return std::string(d.kind == DocumentKind::Letter ? "letter " : "resume ") +
         std::string(enum_name(d.design));
}

RenderResult render_sample(const Design& d, OutputKind kind) {
  if (d.kind == DocumentKind::Letter)
    return render_letter(sample_letter(), d.design, kind);
  return render_resume(sample_resume(), d.design, kind);
}

bool has_font(const std::vector<std::pair<std::string, bool>>& fonts, std::string_view name) {
  return std::any_of(fonts.begin(), fonts.end(),
                     [&](const auto& font) { return font.first == name && font.second; });
}

TEST(Render, EveryDesignGivesAPdfWithInterAndReadableText) {
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(design_name(d));
    auto output = render_sample(d, OutputKind::Pdf);
    ASSERT_TRUE(output) << output.error();
    EXPECT_EQ(output->pages, 1u);
    ASSERT_EQ(output->parts.size(), 1u);
    const std::string& pdf = output->parts[0];
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    // A family the engine cannot find falls back silently, so the embedded
    // faces are checked by name.
    const auto fonts = test::pdf_fonts(pdf);
    EXPECT_TRUE(has_font(fonts, "Inter-Regular"));
    EXPECT_TRUE(has_font(fonts, d.design == Template::Modern ? "Inter-Bold" : "Inter-SemiBold"));
    for (const auto& [name, embedded] : fonts)
      EXPECT_TRUE(embedded) << name;
    const std::string text = normalized_text(pdf_text(pdf));
    EXPECT_NE(text.find("ada lovelace"), std::string::npos);
    EXPECT_NE(text.find("cut report latency from minutes to seconds."), std::string::npos);
  }
}

TEST(Render, EveryDesignGivesOneSvgPerPage) {
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(design_name(d));
    auto output = render_sample(d, OutputKind::SvgPages);
    ASSERT_TRUE(output) << output.error();
    ASSERT_EQ(output->parts.size(), 1u);
    EXPECT_TRUE(output->parts[0].starts_with("<svg"));
    EXPECT_TRUE(output->parts[0].ends_with("</svg>\n"));
  }
}

ResumeDoc two_page_resume() {
  ResumeDoc doc = sample_resume();
  const ResumeRole role = doc.experience[0];
  for (int i = 0; i < 14; ++i)
    doc.experience.push_back(role);
  return doc;
}

TEST(Render, TwoPageResumeGivesTwoPageSizedSvgs) {
  for (Template design : {Template::Clean, Template::Modern}) {
    SCOPED_TRACE(enum_name(design));
    auto pdf = render_resume(two_page_resume(), design, OutputKind::Pdf);
    ASSERT_TRUE(pdf) << pdf.error();
    EXPECT_EQ(pdf->pages, 2u);
    auto svg = render_resume(two_page_resume(), design, OutputKind::SvgPages);
    ASSERT_TRUE(svg) << svg.error();
    ASSERT_EQ(svg->pages, 2u);
    ASSERT_EQ(svg->parts.size(), 2u);
    for (const std::string& page : svg->parts) {
      // Each page stands alone at A4 size, with the glyphs it uses defined.
      EXPECT_NE(page.find("viewBox=\"0 0 595.2755905511812 841.8897637795276\""),
                std::string::npos);
      EXPECT_NE(page.find("<defs"), std::string::npos);
      EXPECT_EQ(page.find("<svg", 1), std::string::npos);
    }
    EXPECT_NE(svg->parts[0], svg->parts[1]);
  }
}

// Text that the markup language would read as code, emphasis, maths, a
// label, a reference or the end of a content block.
constexpr std::string_view kMarkup = "#pagebreak() *b* $x$ <l> @r ] _i_ \\ //";

TEST(Render, MarkupCharactersInEveryFieldComeOutLiterally) {
  int serial = 0;
  std::vector<std::string> expected;
  auto marked = [&] {
    std::string text = "f" + std::to_string(serial++) + " " + std::string(kMarkup);
    expected.push_back(text);
    return text;
  };
  ResumeDoc resume{.name = marked(),
                   .headline = marked(),
                   .contact = {marked()},
                   .summary = marked(),
                   .experience = {ResumeRole{.company = marked(),
                                             .title = marked(),
                                             .location = marked(),
                                             .start = marked(),
                                             .end = marked(),
                                             .bullets = {marked()}}},
                   .education = {ResumeEducation{marked(), marked(), marked(), marked()}},
                   .skills = {marked()},
                   .languages = {marked()},
                   .paper = marked()};
  const std::vector<std::string> resume_texts(expected.begin(), expected.end() - 1);  // not paper
  expected.clear();
  LetterDoc letter{.name = marked(),
                   .contact = {marked()},
                   .date = marked(),
                   .recipient = {marked()},
                   .subject = marked(),
                   .salutation = marked(),
                   .opening = marked(),
                   .highlights = {marked()},
                   .body = {marked()},
                   .closing = marked(),
                   .signature = marked(),
                   .paper = marked(),
                   .lang = marked()};
  const std::vector<std::string> letter_texts(expected.begin(), expected.end() - 2);

  for (Template design : {Template::Clean, Template::Modern}) {
    SCOPED_TRACE(enum_name(design));
    auto resume_pdf = render_resume(resume, design, OutputKind::Pdf);
    ASSERT_TRUE(resume_pdf) << resume_pdf.error();
    auto letter_pdf = render_letter(letter, design, OutputKind::Pdf);
    ASSERT_TRUE(letter_pdf) << letter_pdf.error();
    const std::pair<const std::string*, const std::vector<std::string>*> outputs[] = {
        {&resume_pdf->parts[0], &resume_texts}, {&letter_pdf->parts[0], &letter_texts}};
    for (const auto& [pdf, texts] : outputs) {
      const std::string text = fold_white_space(test::pdf_text_in_drawing_order(*pdf));
      for (const std::string& field : *texts)
        EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
    }
  }
}

TEST(Render, PaperSelectsUsLetterOnlyForItsExactName) {
  const std::pair<std::string, std::pair<int, int>> cases[] = {
      {"us-letter", {612, 792}}, {"a4", {595, 842}}, {"", {595, 842}}, {"US-Letter", {595, 842}}};
  for (const auto& [paper, size] : cases) {
    ResumeDoc resume = sample_resume();
    resume.paper = paper;
    LetterDoc letter = sample_letter();
    letter.paper = paper;
    for (Template design : {Template::Clean, Template::Modern}) {
      auto resume_pdf = render_resume(resume, design, OutputKind::Pdf);
      auto letter_pdf = render_letter(letter, design, OutputKind::Pdf);
      ASSERT_TRUE(resume_pdf && letter_pdf) << paper;
      EXPECT_EQ(test::first_page_size(resume_pdf->parts[0]), size) << paper;
      EXPECT_EQ(test::first_page_size(letter_pdf->parts[0]), size) << paper;
    }
  }
}

// The engine records the text language in the PDF's catalogue.
TEST(Render, LetterLanguageFollowsItsCodeAndFallsBackToEnglish) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"de", "/Lang (de)"},      {"fil", "/Lang (fil)"}, {"DE", "/Lang (de)"},
      {"english", "/Lang (en)"}, {"", "/Lang (en)"},     {"de-DE", "/Lang (en)"},
      {"x", "/Lang (en)"},       {"d3", "/Lang (en)"},
  };
  for (const auto& [lang, catalogue] : cases) {
    LetterDoc letter = sample_letter();
    letter.lang = lang;
    for (Template design : {Template::Clean, Template::Modern}) {
      auto pdf = render_letter(letter, design, OutputKind::Pdf);
      ASSERT_TRUE(pdf) << lang << ": " << pdf.error();
      EXPECT_NE(pdf->parts[0].find(catalogue), std::string::npos) << lang;
    }
  }
}

TEST(Render, ResumeIsAlwaysEnglish) {
  for (Template design : {Template::Clean, Template::Modern}) {
    auto pdf = render_resume(sample_resume(), design, OutputKind::Pdf);
    ASSERT_TRUE(pdf) << pdf.error();
    EXPECT_NE(pdf->parts[0].find("/Lang (en)"), std::string::npos);
  }
}

TEST(Render, SectionsAndSeparatorsFollowTheData) {
  ResumeDoc bare{.name = "Ada Lovelace"};
  ResumeDoc sparse{.name = "Ada Lovelace",
                   .experience = {ResumeRole{.title = "Consultant"}},
                   .skills = {"C++", "Go"}};
  struct Case {
    const ResumeDoc* doc;
    Template design;
    std::vector<std::string_view> present;
    std::vector<std::string_view> absent;
  };
  const Case cases[] = {
      {&bare,
       Template::Clean,
       {"ada lovelace"},
       {"summary", "experience", "skills", "education", "languages"}},
      {&bare,
       Template::Modern,
       {"ada lovelace"},
       {"summary", "experience", "skills", "education", "languages"}},
      {&sparse,
       Template::Clean,
       {"consultant", "c++, go"},
       {"consultant,", " at", "–", "education"}},
      {&sparse, Template::Modern, {"consultant at –", "c++ · go"}, {"education"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(enum_name(c.design)) + " " + std::to_string(c.doc->experience.size()));
    auto pdf = render_resume(*c.doc, c.design, OutputKind::Pdf);
    ASSERT_TRUE(pdf) << pdf.error();
    const std::string text = normalized_text(pdf_text(pdf->parts[0]));
    for (std::string_view word : c.present)
      EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    for (std::string_view word : c.absent)
      EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << text;
  }
}

TEST(Render, LayoutErrorsBecomeOneText) {
  EXPECT_EQ(layout_error_text({"first", "second"}), "couldn't lay out the document: first; second");
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"#json(\"/data.json\").nope",
       "couldn't lay out the document: dictionary does not contain key \"nope\""},
      {"#read(\"/other.txt\")",
       "couldn't lay out the document: file not found (searched at resume asset)"},
      {"#read(\"../../etc/passwd\")",
       "couldn't lay out the document: file not found (searched at resume asset)"},
      {"#let\n#let", "couldn't lay out the document: expected pattern; expected pattern"},
  };
  for (const auto& [source, error] : cases) {
    auto output = compile_document(source, "{}", OutputKind::Pdf);
    ASSERT_FALSE(output) << source;
    EXPECT_EQ(output.error(), error);
  }
}

TEST(Render, MissingDocumentKeyIsALayoutError) {
  auto output = compile_document(template_source(DocumentKind::Resume, Template::Clean),
                                 R"({"name":"Ada"})", OutputKind::SvgPages);
  ASSERT_FALSE(output);
  EXPECT_TRUE(
      output.error().starts_with("couldn't lay out the document: dictionary does not contain key"))
      << output.error();
}

}  // namespace
}  // namespace marrowin
