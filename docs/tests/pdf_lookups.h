// Reading back the PDFs that rendering tests produce: fonts, text, links and
// page size.
#pragma once

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowin::test {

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

// The text of each page as laid out on it, one string per page, so that a
// test can tell which page and which line a piece of text landed on.
inline std::vector<std::string> pdf_page_texts(const std::string& pdf) {
  std::vector<std::string> pages;
  auto document = open_pdf(pdf);
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    const poppler::byte_array utf8 = page->text(poppler::rectf()).to_utf8();
    pages.emplace_back(utf8.begin(), utf8.end());
  }
  return pages;
}

// The targets of the PDF's link annotations, in the order the file holds
// them. Poppler's C++ interface has no links, so the literal strings of the
// "/URI" entries are read from the bytes: the engine writes its annotation
// dictionaries uncompressed.
inline std::vector<std::string> pdf_link_targets(std::string_view pdf) {
  constexpr std::string_view kUri = "/URI (";
  std::vector<std::string> targets;
  for (std::size_t at = pdf.find(kUri); at != std::string_view::npos; at = pdf.find(kUri, at)) {
    std::string target;
    for (at += kUri.size(); at < pdf.size() && pdf[at] != ')'; ++at) {
      if (pdf[at] == '\\' && at + 1 < pdf.size())
        ++at;  // an escaped parenthesis or backslash
      target += pdf[at];
    }
    targets.push_back(std::move(target));
  }
  return targets;
}

// Width and height of the first page in points, rounded.
inline std::pair<int, int> first_page_size(const std::string& pdf) {
  std::unique_ptr<poppler::page> page(open_pdf(pdf)->create_page(0));
  const poppler::rectf box = page->page_rect();
  return {static_cast<int>(box.width() + 0.5), static_cast<int>(box.height() + 0.5)};
}

}  // namespace marrowin::test
