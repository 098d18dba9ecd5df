// Documents and PDF look-ups shared by the rendering and readability tests.
#pragma once

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/letter_doc.h"
#include "core/records/resume_doc.h"

namespace marrowin::test {

inline ResumeDoc sample_resume() {
  return ResumeDoc{
      .name = "Ada Lovelace",
      .headline = "Staff software engineer",
      .contact = {"ada@example.com", "Berlin", "github.com/ada"},
      .summary =
          "Engineer who builds reliable data pipelines and the teams that run them, "
          "with ten years of systems work in C++ and Go.",
      .experience = {ResumeRole{.company = "Analytical Engines",
                                .title = "Staff Engineer",
                                .location = "Berlin",
                                .start = "2021",
                                .end = "now",
                                .bullets = {"Cut report latency from minutes to seconds.",
                                            "Led a team of six through two launches."}},
                     ResumeRole{.company = "Difference Works",
                                .title = "Senior Engineer",
                                .location = "London",
                                .start = "2016",
                                .end = "2021",
                                .bullets = {"Built the streaming ingestion service in Go."}}},
      .education = {ResumeEducation{"University of London", "BSc Mathematics", "2012", "2016"}},
      .skills = {"C++", "Go", "PostgreSQL", "Kubernetes"},
      .languages = {"English", "German (C1)"},
      .paper = "a4"};
}

inline LetterDoc sample_letter() {
  return LetterDoc{.name = "Ada Lovelace",
                   .contact = {"ada@example.com", "Berlin"},
                   .date = "5 March 2025",
                   .recipient = {"Hiring team", "Analytical Engines", "Berlin"},
                   .subject = "Application for Staff Engineer",
                   .salutation = "Dear hiring team,",
                   .opening = "I would like to bring my pipeline work to your platform team.",
                   .highlights = {"Cut report latency from minutes to seconds.",
                                  "Led a team of six through two launches."},
                   .body = {"My last role taught me to measure before changing anything.",
                            "I would be glad to talk about the role."},
                   .closing = "Kind regards,",
                   .signature = "Ada Lovelace",
                   .paper = "a4",
                   .lang = "en"};
}

inline std::unique_ptr<poppler::document> open_pdf(const std::string& pdf) {
  return std::unique_ptr<poppler::document>(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
}

// Font names without the subset tag ("ABCDEF+Inter-Regular" is "Inter-Regular"),
// each with whether it is embedded.
inline std::vector<std::pair<std::string, bool>> pdf_fonts(const std::string& pdf) {
  std::vector<std::pair<std::string, bool>> fonts;
  for (const poppler::font_info& font : open_pdf(pdf)->fonts()) {
    std::string name = font.name();
    if (const auto plus = name.find('+'); plus != std::string::npos)
      name.erase(0, plus + 1);
    fonts.emplace_back(name, font.is_embedded());
  }
  return fonts;
}

// The text of every page in the order the PDF draws it, so that a wrapped
// cell of a grid is not interleaved with its neighbour as a reader that
// follows the page's lines would show it.
inline std::string pdf_text_in_drawing_order(const std::string& pdf) {
  std::string text;
  auto document = open_pdf(pdf);
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    const poppler::byte_array utf8 =
        page->text(poppler::rectf(), poppler::page::raw_order_layout).to_utf8();
    text.append(utf8.begin(), utf8.end());
    text += '\n';
  }
  return text;
}

// Width and height of the first page in points, rounded.
inline std::pair<int, int> first_page_size(const std::string& pdf) {
  std::unique_ptr<poppler::page> page(open_pdf(pdf)->create_page(0));
  const poppler::rectf box = page->page_rect();
  return {static_cast<int>(box.width() + 0.5), static_cast<int>(box.height() + 0.5)};
}

}  // namespace marrowin::test
