// How the templates set text that must not come apart: contact entries,
// skills and names like "C++" stay whole on their line, headings stay on the
// page of what they head, and addresses in the contact line are links. Each is read back from
// the PDF, as a reader of the file would see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "docs/render/render.h"
#include "docs/tests/pdf_lookups.h"
#include "docs/tests/sample_documents.h"
#include "docs/unicode_text.h"

namespace marrowin {
namespace {

// Long enough that the Clean contact line wraps, at a width where a break
// inside the profile address would come first.
const std::vector<std::string> kLongContact = {
    "zoe.angstrom@example.com", "+49 151 2345 6789", "Berlin, Germany",
    "www.linkedin.com/in/zoe-angstrom", "https://zoe-angstrom.dev"};

const std::vector<std::string> kManySkills = {"C++",
                                              "Go",
                                              "PostgreSQL",
                                              "Kubernetes",
                                              "Distributed systems",
                                              "Apache Kafka",
                                              "Site reliability engineering",
                                              "Terraform",
                                              "gRPC and Protocol Buffers",
                                              "Observability (Prometheus, Grafana)",
                                              "Rust",
                                              "Python",
                                              "Data modelling",
                                              "Incident management",
                                              "Technical leadership",
                                              "Continuous delivery"};

std::string pdf_of(RenderResult output) {
  EXPECT_TRUE(output) << output.error();
  return output ? std::move(output->parts[0]) : std::string();
}

std::string resume_pdf(const ResumeDoc& doc, Template design) {
  return pdf_of(render_resume(doc, design, OutputKind::Pdf));
}

std::string letter_pdf(const LetterDoc& doc, Template design) {
  return pdf_of(render_letter(doc, design, OutputKind::Pdf));
}

// Each line of every page, its white space folded.
std::vector<std::string> pdf_lines(const std::string& pdf) {
  std::vector<std::string> lines;
  for (const std::string& page : test::pdf_page_texts(pdf)) {
    std::istringstream stream(page);
    for (std::string line; std::getline(stream, line);)
      lines.push_back(fold_white_space(line));
  }
  return lines;
}

void expect_each_on_one_line(const std::string& pdf, const std::vector<std::string>& items) {
  const std::vector<std::string> lines = pdf_lines(pdf);
  for (const std::string& item : items) {
    const bool whole = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(item) != std::string::npos;
    });
    EXPECT_TRUE(whole) << "\"" << item << "\" is broken across lines";
  }
}

TEST(TemplateTypesetting, ContactEntriesStayWholeOnTheirLine) {
  ResumeDoc resume = test::sample_resume();
  resume.contact = kLongContact;
  LetterDoc letter = test::sample_letter();
  letter.contact = kLongContact;
  for (Template design : {Template::Clean, Template::Modern}) {
    SCOPED_TRACE(enum_name(design));
    expect_each_on_one_line(resume_pdf(resume, design), kLongContact);
    expect_each_on_one_line(letter_pdf(letter, design), kLongContact);
  }
}

TEST(TemplateTypesetting, ModernSkillsStayWholeOnTheirLine) {
  ResumeDoc resume = test::sample_resume();
  resume.skills = kManySkills;
  expect_each_on_one_line(resume_pdf(resume, Template::Modern), kManySkills);
}

// In the Clean design the sample's summary reaches the end of its first line
// just at "C++".
TEST(TemplateTypesetting, CPlusPlusStaysWholeInRunningText) {
  for (Template design : {Template::Clean, Template::Modern}) {
    for (const std::string& line : pdf_lines(resume_pdf(test::sample_resume(), design)))
      EXPECT_FALSE(line.ends_with("C+")) << enum_name(design) << ": " << line;
  }
}

TEST(TemplateTypesetting, ContactAddressesLinkToThemselves) {
  struct Case {
    std::string entry;
    std::string target;  // empty: plain text
  };
  const Case cases[] = {
      {"zoe.angstrom@example.com", "mailto:zoe.angstrom@example.com"},
      {"www.linkedin.com/in/zoe-angstrom", "https://www.linkedin.com/in/zoe-angstrom"},
      {"https://zoe-angstrom.dev", "https://zoe-angstrom.dev"},
      {"HTTP://Example.org/a?b=c", "HTTP://Example.org/a?b=c"},
      {"github.com/zoe", "https://github.com/zoe"},
      {"+49 151 2345 6789", ""},
      {"Berlin, Germany", ""},
      {"St.Pauli", ""},
      {"mailto:zoe@example.com", ""},
      {"javascript:alert(1)", ""},
      {"zoe at example dot com", ""},
  };
  ResumeDoc resume = test::sample_resume();
  resume.contact.clear();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    resume.contact.push_back(c.entry);
    if (!c.target.empty())
      expected.push_back(c.target);
  }
  LetterDoc letter = test::sample_letter();
  letter.contact = resume.contact;
  for (Template design : {Template::Clean, Template::Modern}) {
    SCOPED_TRACE(enum_name(design));
    EXPECT_EQ(test::pdf_link_targets(resume_pdf(resume, design)), expected);
    EXPECT_EQ(test::pdf_link_targets(letter_pdf(letter, design)), expected);
  }
}

// Two roles under a summary that grows by about a line per sentence: over
// the counts swept, the break between the first two pages moves up from the
// last section through the roles to the "Experience" title.
ResumeDoc resume_with_summary_sentences(int count) {
  ResumeDoc doc = test::sample_resume();
  doc.summary.clear();
  for (int i = 0; i < count; ++i)
    doc.summary +=
        "Kept the billing pipelines running through every quarter-end close, and not one report "
        "was late in five years. ";
  doc.experience = {
      ResumeRole{.company = "Analytical Engines",
                 .title = "Staff Engineer",
                 .location = "Berlin",
                 .start = "2021",
                 .end = "now",
                 .bullets = {"Cut report latency from minutes to seconds.", "Led a team of six.",
                             "Moved the batch jobs to streams.", "Halved the cloud bill."}},
      ResumeRole{
          .company = "Difference Works",
          .title = "Senior Engineer",
          .location = "London",
          .start = "2016",
          .end = "2021",
          .bullets = {"Built the streaming ingestion service in Go.", "Ran the on-call rota.",
                      "Wrote the schema registry.", "Mentored four engineers."}}};
  return doc;
}

// The index of the first page whose text holds `text`, or -1.
int page_of(const std::vector<std::string>& pages, std::string_view text) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].find(text) != std::string::npos)
      return static_cast<int>(i);
  }
  return -1;
}

TEST(TemplateTypesetting, HeadingsStayOnThePageOfWhatTheyHead) {
  // Each heading with the first words under it.
  const std::pair<std::string_view, std::string_view> kHeadings[] = {
      {"Experience", "Staff Engineer"},
      {"Staff Engineer", "Cut report latency"},
      {"Senior Engineer", "Built the streaming ingestion"},
      {"Skills", "PostgreSQL"},
      {"Education", "BSc Mathematics"},
      {"Languages", "German (C1)"}};
  for (Template design : {Template::Clean, Template::Modern}) {
    // The pages each heading was seen on, to be sure that the sweep moved
    // the page break across every one of them.
    std::vector<std::array<bool, 2>> seen_on(std::size(kHeadings));
    for (int sentences = 24; sentences < 52; ++sentences) {
      SCOPED_TRACE(std::string(enum_name(design)) + ", " + std::to_string(sentences));
      const std::vector<std::string> pages =
          test::pdf_page_texts(resume_pdf(resume_with_summary_sentences(sentences), design));
      ASSERT_LE(pages.size(), 2u);
      for (std::size_t i = 0; i < std::size(kHeadings); ++i) {
        const auto& [heading, first_words] = kHeadings[i];
        const int page = page_of(pages, heading);
        ASSERT_GE(page, 0) << heading;
        EXPECT_EQ(page, page_of(pages, first_words)) << heading;
        seen_on[i][page] = true;
      }
    }
    for (std::size_t i = 0; i < std::size(kHeadings); ++i) {
      EXPECT_TRUE(seen_on[i][0] && seen_on[i][1])
          << enum_name(design) << ": the page break never crossed " << kHeadings[i].first;
    }
  }
}

}  // namespace
}  // namespace marrowin
