#include "docs/letter_checks.h"

#include <gtest/gtest.h>

#include "docs/tests/sample_profile.h"

namespace marrowin {
namespace {

using test::describe;
using test::sample_profile;
using Texts = std::vector<std::string>;

// The job's title, company, location and description, one per line; "12"
// ends a line, so the next line's break must not stick to its token.
constexpr std::string_view kPosting =
    "Platform Engineer\nNorthwind Traders\nBerlin\nWe run Terraform on 500 nodes with a team of "
    "12\nRequirements: Snowflake.";
constexpr std::string_view kCompany = "Northwind  Traders";

enum class Field { Highlight, Body };

struct FieldCase {
  std::string_view text;
  Texts findings;  // "severity|message"; every finding carries the field's path
  Field field = Field::Body;
  std::string_view lang = "en";
};

constexpr std::string_view kUnknownName =
    " isn't in your profile or the posting. Keep it only if it's true.";
constexpr std::string_view kPostingName =
    " comes from the posting, not your profile. Keep it only if you've really used it.";
constexpr std::string_view kDash =
    "Swap the dash for a comma or a full stop. Dashes read as machine-written.";

std::string name_message(std::string_view term, std::string_view tail) {
  return "“" + std::string(term) + "”" + std::string(tail);
}

std::string stock(std::string_view phrase) {
  return "“" + std::string(phrase) + "” is a stock phrase. Show it with an example instead.";
}

std::string warn(std::string_view message) {
  return "warn|" + std::string(message);
}

Texts reviewed(const FieldCase& c) {
  LetterDoc letter;
  letter.lang = std::string(c.lang);
  LetterReviewContext context = letter_review_context(letter, sample_profile(), kPosting, kCompany);
  const std::string_view path = c.field == Field::Highlight ? "highlights.0" : "body.0";
  review_letter_field(context, path, c.text,
                      c.field == Field::Highlight ? Claim::Always : Claim::OnlyWithClaimWord);
  Texts out;
  for (const GateFinding& finding : context.findings) {
    EXPECT_EQ(finding.path, path) << c.text;
    out.push_back(std::string(finding.severity == Severity::Block ? "block|" : "warn|") +
                  finding.message);
  }
  return out;
}

TEST(ReviewLetterField, Names) {
  const FieldCase cases[] = {
      {"I toured Zurich, then Zurich again.", {warn(name_message("Zurich", kUnknownName))}},
      {"Zurich is lovely.", {}},        // a term that opens its sentence
      {"I met Dr. Zurich there.", {}},  // the abbreviation's stop ends a sentence
      {"I saw Zurich.Zurich",
       {warn(name_message("Zurich", kUnknownName))}},  // no space: one sentence
      {"The team uses Terraform daily.", {}},
      {"The team uses Terraform daily.",
       {warn(name_message("Terraform", kPostingName))},
       Field::Highlight},
      {"So I've used Terraform daily.", {warn(name_message("Terraform", kPostingName))}},
      {"Beyond my own work, the team uses Terraform.", {}},  // the claim is in another clause
      // The dash closes the clause, so "I" claims nothing after it.
      {"I led it — the team uses Snowflake.", {warn(kDash)}},
      {"I would join NORTHWIND and Traders gladly.", {}},  // the company's own words
      {"Dear Anna, Thanks to Kubernetes and Graph work I grew.",
       {warn(name_message("Anna", kUnknownName))}},
      {"Ich kenne Zurich und Kafka gut.", {}, Field::Body, "de"},
      {"So I know Kafka well.", {warn(name_message("Kafka", kUnknownName))}, Field::Body, ""},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(reviewed(c), c.findings) << c.text;
}

TEST(ReviewLetterField, NumbersDashesAndStockPhrases) {
  const FieldCase cases[] = {
      {"wir sparten 77% und dann 77%.",
       {"block|“77%” isn't in your profile or the posting.",
        "block|“77%” isn't in your profile or the posting."},
       Field::Body,
       "de"},
      // "12" ends a profile field and a posting line; "40%" and "500" stand
      // inside them.
      {"with 12 people, 40% less latency and 500 nodes.", {}},
      {"fast — and -- careful – and - done", {warn(kDash)}},
      {"a range 3–4 or 3 - 4 is fine", {}},
      {"so: I Am Passionate About it, a team player.",
       {warn(stock("i am passionate about")), warn(stock("team player"))},
       Field::Body,
       "de"},
      {"Synergy and synergies", {warn(stock("synergy")), warn(stock("synergies"))}},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(reviewed(c), c.findings) << c.text;
}

TEST(ReviewLetter, FieldsInOrderThenLength) {
  LetterDoc letter;
  letter.lang = "en";
  letter.recipient = {"Hiring at Quantcorp 99"};
  letter.subject = "Re: Quantcorp role";
  letter.salutation = "Hello Quantcorp —";
  letter.opening = "I built Quantcorp tools.";
  letter.highlights = {"", "Saved 88%"};
  letter.body = {"synergy"};
  letter.closing = "Best, 77% Quantcorp";
  EXPECT_EQ(describe(review_letter(letter, sample_profile(), kPosting, kCompany)),
            (Texts{"warn|subject|" + name_message("Quantcorp", kUnknownName),
                   "warn|salutation|" + name_message("Quantcorp", kUnknownName),
                   "warn|salutation|" + std::string(kDash),
                   "warn|opening|" + name_message("Quantcorp", kUnknownName),
                   "block|highlights.1|“88%” isn't in your profile or the posting.",
                   "warn|body.0|" + stock("synergy"),
                   "warn|length|7 words. A little more detail on what you'd do in this role would "
                   "help."}));
  EXPECT_EQ(describe(review_letter(LetterDoc{}, Profile{}, "", "")), Texts{});
}

std::string words(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += i == 0 ? "word" : " word";
  return text;
}

TEST(ReviewLetter, LengthThresholds) {
  struct Case {
    std::size_t words;
    std::string_view message;  // empty when none
  };
  const Case cases[] = {
      {0, ""},
      {1, "1 words. A little more detail on what you'd do in this role would help."},
      {149, "149 words. A little more detail on what you'd do in this role would help."},
      {150, ""},
      {380, ""},
      {381, "381 words. Aim for 250 to 350 so it stays on one page and gets read."},
  };
  for (const Case& c : cases) {
    LetterDoc letter;
    letter.body = {words(c.words)};
    const std::vector<GateFinding> findings = review_letter(letter, Profile{}, "", "");
    Texts expected;
    if (!c.message.empty())
      expected.push_back("warn|length|" + std::string(c.message));
    EXPECT_EQ(describe(findings), expected) << c.words;
  }
}

TEST(LetterWordCount, OpeningHighlightsAndBodyOnly) {
  LetterDoc letter;
  letter.subject = "not counted";
  letter.closing = "not counted";
  letter.opening = "  one\u00a0two\u2003three ";
  letter.highlights = {"four", "", "five-six"};
  letter.body = {"seven\neight\tnine"};
  EXPECT_EQ(letter_word_count(letter), 8u);
}

}  // namespace
}  // namespace marrowin
