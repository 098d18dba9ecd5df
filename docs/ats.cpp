#include "docs/ats.h"

#include <array>

#include "core/base/unicode.h"
#include "docs/unicode_text.h"

namespace marrowin {
namespace {

constexpr std::size_t kMinimumReadableChars = 200;
constexpr std::size_t kMaximumExpectedPages = 2;

struct HeadingRule {
  std::string_view heading;
  bool (*applies)(const ResumeDoc&);
};

constexpr std::array kHeadingRules{
    HeadingRule{"Experience", [](const ResumeDoc& doc) { return !doc.experience.empty(); }},
    HeadingRule{"Skills", [](const ResumeDoc& doc) { return !doc.skills.empty(); }},
    HeadingRule{"Education", [](const ResumeDoc& doc) { return !doc.education.empty(); }},
};

bool has_name(std::string_view text, std::string_view name) {
  const std::string wanted = normalized_text(name);
  return !wanted.empty() && text.find(wanted) != std::string_view::npos;
}

}  // namespace

bool contains_word(std::string_view text, std::string_view keyword) {
  const std::string wanted = full_lowercase(keyword);
  if (wanted.empty())
    return false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(wanted, from);
    if (at == std::string_view::npos)
      return false;
    const std::size_t end = at + wanted.size();
    if (!is_letter_or_digit_before(text, at) && !is_letter_or_digit_at(text, end))
      return true;
    from = end;
  }
}

std::vector<std::string> missing_headings(std::string_view text, const ResumeDoc& doc) {
  std::vector<std::string> missing;
  for (const HeadingRule& rule : kHeadingRules) {
    if (!rule.applies(doc))
      continue;
    if (text.find(full_lowercase(rule.heading)) == std::string_view::npos) {
      missing.emplace_back(rule.heading);
    }
  }
  return missing;
}

bool companies_in_order(std::string_view text, const ResumeDoc& doc) {
  // Each company is looked for from where the previous one was found, in the
  // text's own normalized form: a company mentioned earlier (in the summary,
  // say) does not count against the order, a company written with doubled
  // spaces still matches the text's single spaces, and a role without a
  // company neither breaks nor moves the order.
  std::size_t from = 0;
  for (const ResumeRole& role : doc.experience) {
    const std::string company = normalized_text(role.company);
    if (company.empty())
      continue;
    const std::size_t at = text.find(company, from);
    if (at == std::string_view::npos)
      return false;
    from = at;
  }
  return true;
}

std::vector<KeywordHit> keyword_hits(std::string_view text,
                                     const std::vector<std::string>& keywords) {
  std::vector<KeywordHit> hits;
  hits.reserve(keywords.size());
  for (const std::string& keyword : keywords) {
    hits.push_back(KeywordHit{.keyword = keyword, .found = contains_word(text, keyword)});
  }
  return hits;
}

AtsReport ats_check(std::string_view pdf, std::size_t pages, const ResumeDoc& doc,
                    const std::vector<std::string>& keywords) {
  const std::string text = normalized_text(pdf_text(pdf));
  AtsReport report;
  report.pages = pages;
  report.extracted_chars = text.size();
  if (text.size() < kMinimumReadableChars) {
    report.problems.emplace_back(
        "Almost no text could be read from the PDF, so most tracking systems would see a blank "
        "resume.");
  }
  report.name_found = has_name(text, doc.name);
  if (!report.name_found)
    report.problems.emplace_back("Your name couldn't be read from the PDF.");
  report.missing_sections = missing_headings(text, doc);
  for (const std::string& heading : report.missing_sections) {
    report.problems.push_back("The “" + heading + "” heading couldn't be read.");
  }
  report.companies_in_order = companies_in_order(text, doc);
  if (!report.companies_in_order) {
    report.problems.emplace_back(
        "Your roles don't read back in order, which can scramble your work history in tracking "
        "systems.");
  }
  if (pages > kMaximumExpectedPages) {
    report.problems.push_back("The resume runs to " + std::to_string(pages) +
                              " pages. Most recruiters expect one or two.");
  }
  report.keywords = keyword_hits(text, keywords);
  std::size_t found = 0;
  for (const KeywordHit& hit : report.keywords)
    found += hit.found ? 1 : 0;
  report.coverage =
      keywords.empty() ? 1.0 : static_cast<double>(found) / static_cast<double>(keywords.size());
  return report;
}

}  // namespace marrowin
