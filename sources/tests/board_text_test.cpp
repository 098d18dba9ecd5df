// Board slugs, saved searches, their keywords and place, and the local
// keyword filter.
#include "sources/board_text.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowin {
namespace {

TEST(IsValidSlug, LengthCharactersAndDoubleDots) {
  const struct {
    std::string slug;
    bool valid;
  } cases[] = {
      {"acme", true},
      {"Acme_Inc-2.eu", true},
      {"a.b.c", true},
      {std::string(100, 'a'), true},
      {std::string(101, 'a'), false},
      {"", false},
      {"a..b", false},
      {"..", false},
      {".", false},
      {".acme", true},
      {"acme inc", false},
      {" acme", false},
      {"acme/jobs", false},
      {"acme?x=1", false},
      {"caf\u00e9", false},
  };
  for (const auto& c : cases) {
    const auto checked = is_valid_slug(c.slug);
    EXPECT_EQ(checked.has_value(), c.valid) << c.slug;
    if (!checked) {
      EXPECT_EQ(checked.error(), SourceError::invalid_board(c.slug));
    }
  }
}

TEST(IsValidSearch, BlanknessLengthInCharactersAndControls) {
  const struct {
    std::string search;
    bool valid;
  } cases[] = {
      {"data engineer @ Berlin", true},
      {"   ", false},
      {"", false},
      {"\u3000\u00a0", false},
      {std::string(120, 'a'), true},
      {std::string(121, 'a'), false},
      // Characters, not bytes: 120 letters of two bytes each still pass.
      {[] {
         std::string s;
         for (int i = 0; i < 120; ++i)
           s += "\u00f6";
         return s;
       }(),
       true},
      {"  " + std::string(119, 'a'), false},
      {"data\tengineer", false},
      {"data\x7f", false},
      {"data\u0085", false},
      {"data\u009f", false},
      {"data\u00a0engineer", true},
  };
  for (const auto& c : cases) {
    const auto checked = is_valid_search(c.search);
    EXPECT_EQ(checked.has_value(), c.valid) << c.search;
    // The refused text is carried exactly as passed, untrimmed.
    if (!checked) {
      EXPECT_EQ(checked.error(), SourceError::invalid_board(c.search));
    }
  }
}

TEST(SplitSavedSearch, KeywordsAndPlace) {
  const struct {
    const char* search;
    SavedSearch expected;
  } cases[] = {
      {"data engineer @ Berlin", {"data engineer", "Berlin"}},
      {"data engineer", {"data engineer", std::nullopt}},
      {"  rust\t", {"rust", std::nullopt}},
      {"rust @ ", {"rust", std::nullopt}},
      {"rust@", {"rust", std::nullopt}},
      {"@ Berlin", {"", "Berlin"}},
      {"a @ b @ c", {"a", "b @ c"}},
      {"", {"", std::nullopt}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(split_saved_search(c.search), c.expected) << c.search;
}

TEST(MatchesKeywords, EveryWordAsCaseFreeSubstring) {
  const struct {
    const char* text;
    const char* search;
    bool matches;
  } cases[] = {
      {"Senior Data Engineer", "data SENIOR", true},
      {"Senior Data Engineer", "data scientist", false},
      {"Join the party", "art", true},
      {"anything", "", true},
      {"anything", "  @ Berlin", true},
      {"Engineer in Paris", "engineer @ Berlin", true},
      {"", "engineer", false},
      {"Data\u3000Engineer", "data\u00a0 engineer", true},
      // Full lower-casing: "İ" becomes "i" and a combining dot.
      {"\u0130STANBUL office", "i\u0307stanbul", true},
      {"\u00dcBER", "\u00fcber", true},
      {"STRASSE", "stra\u00dfe", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_keywords(c.text, c.search), c.matches) << c.text << " / " << c.search;
  }
}

}  // namespace
}  // namespace marrowin
