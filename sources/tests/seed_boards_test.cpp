// The suggested boards built into the program: the exact form of the
// embedded file, the shape of the list, and that every suggestion is a board
// the program would accept and detect from its careers link.
#include "sources/seed_boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/base/ascii.h"
#include "core/json/writer.h"
#include "sources/board_detection.h"
#include "sources/board_validation.h"
#include "sources/catalogue.h"
#include "sources/workday_board.h"

namespace marrowin {
namespace {

// The list as the file must spell it: an array pretty-printed with CRLF, one
// space of indentation per level, the keys in declared order, and no line end
// after the closing bracket.
std::string pretty_printed(const std::vector<SeedBoard>& seeds) {
  // Lines are joined by hand here so that line ends and indentation are fixed to the byte. An
  // empty list would give the opening bracket, CRLF and the closing bracket.
  std::string out = "[";
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    // The separator comes before an element, not after it, so the last element has no trailing
    // comma.
    out += i == 0 ? "\r\n {\r\n" : ",\r\n {\r\n";
    // The array order sets the key order in the text. The entries point into seeds, so no string
    // is copied and seeds must outlive the loop.
    const std::pair<const char*, const std::string*> members[] = {
        {"provider", &seeds[i].provider}, {"slug", &seeds[i].slug}, {"company", &seeds[i].company}};
    for (const auto& [key, value] : members) {
      // This compares pointers, not texts: key is a copy of the pointer held in members, so it
      // equals the first one just on the first pass. The provider line therefore starts without a
      // comma, while slug and company each follow one.
      if (key != members[0].first)
        out += ",\r\n";
      out += "  ";
      append_json_string(out, key);
      out += ": ";
      append_json_string(out, *value);
    }
    out += "\r\n }";
  }
  out += "\r\n]";
  return out;
}

// The careers link a user would paste for the suggestion's board.
std::string careers_link(const SeedBoard& seed) {
  // Text before and after the slug for each provider. Where the slug is a path segment the second
  // part is empty; where it is a subdomain the second part completes the host. Workday is absent
  // because its slug has to be split first.
  const std::map<std::string, std::pair<std::string, std::string>> around_slug = {
      {"greenhouse", {"https://boards.greenhouse.io/", ""}},
      {"lever", {"https://jobs.lever.co/", ""}},
      {"lever_eu", {"https://jobs.eu.lever.co/", ""}},
      {"ashby", {"https://jobs.ashbyhq.com/", ""}},
      {"smartrecruiters", {"https://jobs.smartrecruiters.com/", ""}},
      {"workable", {"https://apply.workable.com/", ""}},
      {"recruitee", {"https://", ".recruitee.com/"}},
      {"personio", {"https://", ".jobs.personio.de/"}},
      {"teamtailor", {"https://", ".teamtailor.com/jobs"}},
  };
  if (seed.provider == "workday") {
    // The parse result is tested before use, so a slug that cannot be split gives an empty link
    // instead of reading an empty result.
    const auto board = parse_workday_board(seed.slug);
    return board ? workday_origin(*board) + "/en-US/" + std::string(board->site) : "";
  }
  // The at call throws for a provider without an entry, so a suggestion from a new provider needs
  // a line in the map above.
  const auto& [before, after] = around_slug.at(seed.provider);
  return before + seed.slug + after;
}

TEST(SeedBoards, EmbeddedFileIsThePrettyPrintedList) {
  const std::string_view text = embedded_seed_boards_json();
  // The size counts every byte, carriage returns included, so each edit of the embedded list has
  // to update it.
  EXPECT_EQ(text.size(), 10811u);
  // Parsing and printing again must give back the same bytes. A key the parser skips, other
  // spacing or a final line end would all show up as a difference.
  EXPECT_EQ(text, pretty_printed(parse_seed_boards()));
}

TEST(SeedBoards, CountsOrderAndLongestTexts) {
  const auto seeds = parse_seed_boards();
  // An assertion rather than an expectation, because front and back below must not run on an empty
  // list.
  ASSERT_EQ(seeds.size(), 129u);
  std::map<std::string, int> per_provider;
  std::set<std::pair<std::string, std::string>> boards;
  std::size_t longest_slug = 0, longest_company = 0;
  int keeping_capitals = 0;
  for (const SeedBoard& seed : seeds) {
    ++per_provider[seed.provider];
    // The second member is false when the pair was already in the set. One slug may thus occur
    // under two providers, but not twice under the same one.
    EXPECT_TRUE(boards.emplace(seed.provider, seed.slug).second) << seed.slug;
    longest_slug = std::max(longest_slug, seed.slug.size());
    longest_company = std::max(longest_company, seed.company.size());
    if (seed.slug != ascii_lowercase(seed.slug))
      ++keeping_capitals;
  }
  // Comparing whole maps also catches a provider that is not named here. The counts must add up to
  // the size above: 49 + 45 + 15 + 9 + 5 + 2 + 1 + 1 + 1 + 1 = 129.
  EXPECT_EQ(per_provider, (std::map<std::string, int>{{"ashby", 49},
                                                      {"greenhouse", 45},
                                                      {"lever", 15},
                                                      {"workday", 9},
                                                      {"smartrecruiters", 5},
                                                      {"teamtailor", 2},
                                                      {"lever_eu", 1},
                                                      {"recruitee", 1},
                                                      {"personio", 1},
                                                      {"workable", 1}}));
  EXPECT_EQ(longest_slug, 36u);
  EXPECT_EQ(longest_company, 28u);
  EXPECT_EQ(keeping_capitals, 13);
  // The order ignores ASCII case, and neighbours with equal names pass, since the comparison is
  // strictly less.
  EXPECT_TRUE(std::is_sorted(seeds.begin(), seeds.end(), [](const auto& a, const auto& b) {
    return ascii_lowercase(a.company) < ascii_lowercase(b.company);
  }));
  EXPECT_EQ(seeds.front().company, "Abridge");
  EXPECT_EQ(seeds.back().company, "Zoox");
}

TEST(SeedBoards, EverySuggestionIsAnAcceptedBoardFoundFromItsLink) {
  for (const SeedBoard& seed : parse_seed_boards()) {
    const ProviderInfo* provider = find_provider(seed.provider);
    // The pointer is dereferenced next, so an unknown provider has to end the test here.
    ASSERT_NE(provider, nullptr) << seed.provider;
    EXPECT_EQ(provider->kind, kBoardKind) << seed.provider;
    EXPECT_TRUE(validate_board(seed.provider, seed.slug)) << seed.slug;
    EXPECT_FALSE(seed.company.empty()) << seed.slug;
    const std::string link = careers_link(seed);
    // The link has to lead back to the very same slug, capitals included, as the comparison is
    // exact.
    EXPECT_EQ(board_from_url(link), (BoardRef{seed.provider, seed.slug})) << link;
  }
}

TEST(SeedBoards, WorkdaySlugsNameTenantWdNumberAndSite) {
  for (const SeedBoard& seed : parse_seed_boards()) {
    if (seed.provider != "workday")
      continue;
    const auto board = parse_workday_board(seed.slug);
    ASSERT_TRUE(board) << seed.slug;
    // The digit check below holds for an empty range too, so a text of two characters would pass
    // it; this line asks for at least one character more.
    EXPECT_GT(board->wd.size(), 2u) << seed.slug;
    EXPECT_TRUE(std::all_of(board->wd.begin() + 2, board->wd.end(), is_ascii_digit)) << seed.slug;
  }
}

TEST(SeedBoardList, ReadsElementsUntilTheFirstFault) {
  auto empty = read_seed_board_list(" [ ] ");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  auto extra_key =
      read_seed_board_list(R"([{"provider":"lever","slug":"acme","company":"Acme","note":1}])");
  ASSERT_TRUE(extra_key);
  ASSERT_EQ(extra_key->size(), 1u);
  EXPECT_EQ((*extra_key)[0].company, "Acme");

  // A good element stands before the fault in the first four cases, so they show that one fault
  // fails the whole read and no partial list comes back.
  const std::string valid = R"({"provider":"lever","slug":"acme","company":"Acme"})";
  const struct {
    std::string json;
    std::string fault;
  } faults[] = {
      {"[" + valid + R"(,{"provider":"lever","slug":"beta"}])", "missing field `company`"},
      {"[" + valid + ",42]", "struct SeedBoard"},
      {"[" + valid + R"(,{"provider":"lever","slug":7,"company":"Beta"}])", "invalid type"},
      {"[" + valid + "] x", ""},
      {"{}", ""},
  };
  for (const auto& c : faults) {
    auto read = read_seed_board_list(c.json);
    ASSERT_FALSE(read) << c.json;
    // The fault is looked for anywhere in the message, which leaves the words around it, such as a
    // position, free to change.
    EXPECT_NE(read.error().message.find(c.fault), std::string::npos)
        << c.json << ": " << read.error().message;
  }
}

}  // namespace
}  // namespace marrowin
