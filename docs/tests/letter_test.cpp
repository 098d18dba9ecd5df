#include "docs/letter.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace marrowin {
namespace {

constexpr Date kMarchFifth{year{2025}, month{3}, day{5}};

TEST(NormalizeLang, ShortLowerCaseCodeOrEnglish) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"en-US", "en"}, {"EN", "en"},      {"en_GB", "en"},   {"  en \n", "en"}, {"pt-BR", "pt"},
      {"de-CH", "de"}, {"fil", "fil"},    {"english", "en"}, {"e", "en"},       {"d3", "en"},
      {"de1", "en"},   {"", "en"},        {"-de", "en"},     {"DE_at", "de"},   {"\u00e9s", "en"},
      {"sv-", "sv"},   {"\u0130t", "en"},  // the dotted capital I lowers to two characters
  };
  for (const auto& [input, code] : cases)
    EXPECT_EQ(normalize_lang(input), code) << input;
}

TEST(LocalizedDate, FormatsPerLanguageAndPaper) {
  struct Case {
    std::string_view lang;
    std::string_view paper;
    std::string_view date;
  };
  const Case cases[] = {
      {"da", "a4", "5. marts 2025"},         {"nb", "a4", "5. mars 2025"},
      {"no", "a4", "5. mars 2025"},          {"nn", "us-letter", "5. mars 2025"},
      {"de", "us-letter", "5. März 2025"},   {"sv", "a4", "5 mars 2025"},
      {"nl", "a4", "5 maart 2025"},          {"fr", "a4", "5 mars 2025"},
      {"es", "a4", "5 de marzo de 2025"},    {"en", "us-letter", "March 5, 2025"},
      {"en", "a4", "5 March 2025"},          {"en", "US-Letter", "5 March 2025"},
      {"fil", "us-letter", "March 5, 2025"}, {"deu", "a4", "5 March 2025"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localized_date(kMarchFifth, c.lang, c.paper), c.date) << c.lang << " " << c.paper;
  }
  EXPECT_EQ(localized_date(Date{year{2024}, month{12}, day{31}}, "nb", "a4"), "31. desember 2024");
  EXPECT_EQ(localized_date(Date{year{2026}, month{8}, day{1}}, "fr", "a4"), "1 août 2026");
}

TEST(NewLetter, StartsFromTheResume) {
  const ResumeDoc resume{.name = "Ada Lovelace",
                         .contact = {"ada@example.com", "Berlin"},
                         .summary = "not copied",
                         .paper = "us-letter"};
  const LetterDoc english = new_letter(resume, "en", kMarchFifth);
  EXPECT_EQ(english.date, "March 5, 2025");
  EXPECT_EQ(english.paper, "us-letter");
  EXPECT_EQ(english.name, "Ada Lovelace");
  EXPECT_EQ(english.signature, "Ada Lovelace");
  EXPECT_EQ(english.contact, resume.contact);
  EXPECT_EQ(english.lang, "en");
  EXPECT_EQ(new_letter(resume, "de-DE", kMarchFifth).date, "5. März 2025");
  EXPECT_EQ(new_letter(resume, "de-DE", kMarchFifth).lang, "de");
}

TEST(NewLetter, EmptyPaperPrintsOnA4InDayMonthOrder) {
  const LetterDoc letter = new_letter(ResumeDoc{.name = "Ada"}, "", kMarchFifth);
  EXPECT_EQ(letter.paper, "a4");
  EXPECT_EQ(letter.date, "5 March 2025");
  EXPECT_EQ(letter.lang, "en");
}

TEST(NewLetter, DatedTodayInLocalTime) {
  const LetterDoc letter = new_letter(ResumeDoc{}, "en");
  EXPECT_EQ(letter.date, localized_date(local_today(), "en", ""));
}

TEST(LetterJson, ThirteenKeysWithEmptyLists) {
  const LetterDoc letter = new_letter(ResumeDoc{.name = "A", .contact = {"c"}}, "sv", kMarchFifth);
  EXPECT_EQ(
      letter_json(letter),
      R"({"name":"A","contact":["c"],"date":"5 mars 2025","recipient":[],"subject":"",)"
      R"("salutation":"","opening":"","highlights":[],"body":[],"closing":"","signature":"A",)"
      R"("paper":"a4","lang":"sv"})");
}

}  // namespace
}  // namespace marrowin
