// The paging loop on scripted pages: which pages are asked for, when the
// loop stops, and that a failing page discards the pages before it.
#include "sources/paging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowin {
namespace {

// A page of `records` records that reports `total`; its postings are named
// after the page so that their order can be checked.
struct ScriptedPage {
  std::size_t records = 0;
  std::int64_t total = 0;
};

PageOfPostings page_of(std::size_t index, const ScriptedPage& scripted) {
  PageOfPostings page{scripted.records, scripted.total, {}};
  for (std::size_t i = 0; i < scripted.records; ++i) {
    JobPosting posting;
    posting.url = std::to_string(index) + "/" + std::to_string(i);
    page.postings.push_back(posting);
  }
  return page;
}

// Runs the loop over the script (pages beyond it are empty) and answers the
// page indexes asked for and the number of postings collected.
struct PagingRun {
  std::vector<std::size_t> asked;
  std::size_t collected = 0;
};

PagingRun run_pages(PagingLimits limits, const std::vector<ScriptedPage>& script) {
  PagingRun result;
  auto postings = collect_pages(limits, [&](std::size_t index) -> SourceResult<PageOfPostings> {
    result.asked.push_back(index);
    return page_of(index, index < script.size() ? script[index] : ScriptedPage{});
  });
  EXPECT_TRUE(postings);
  result.collected = postings ? postings->size() : 0;
  return result;
}

TEST(CollectPages, StopsAtAShortPageTheReportedTotalOrThePageLimit) {
  struct Case {
    std::string_view name;
    PagingLimits limits;
    std::vector<ScriptedPage> script;
    std::vector<std::size_t> asked;
    std::size_t collected;
  };
  const Case cases[] = {
      {"total reached exactly", {20, 10}, {{20, 20}}, {0}, 20},
      {"one over the total", {20, 10}, {{20, 21}, {1, 21}}, {0, 1}, 21},
      {"three full pages cover 250",
       {100, 5},
       {{100, 250}, {100, 250}, {100, 250}, {100, 250}},
       {0, 1, 2},
       300},
      {"short page", {100, 5}, {{100, 1000}, {30, 1000}, {100, 1000}}, {0, 1}, 130},
      {"empty page", {20, 10}, {{20, 500}, {0, 500}}, {0, 1}, 20},
      {"empty first page", {20, 10}, {{0, 0}}, {0}, 0},
      {"page limit", {20, 3}, {{20, 500}, {20, 500}, {20, 500}, {20, 500}}, {0, 1, 2}, 60},
      {"no total reported", {20, 10}, {{20, 0}}, {0}, 20},
      {"a negative total", {20, 10}, {{20, -1}}, {0}, 20},
      // Coverage counts whole page sizes, not the records a page held.
      {"pages fuller than asked", {20, 10}, {{25, 45}, {25, 45}}, {0, 1, 2}, 50},
      {"no pages allowed", {20, 0}, {{20, 500}}, {}, 0},
  };
  for (const Case& c : cases) {
    PagingRun result = run_pages(c.limits, c.script);
    EXPECT_EQ(result.asked, c.asked) << c.name;
    EXPECT_EQ(result.collected, c.collected) << c.name;
  }
}

TEST(CollectPages, KeepsThePostingsInPageOrder) {
  auto postings = collect_pages({2, 5}, [](std::size_t index) -> SourceResult<PageOfPostings> {
    return page_of(index, {index < 2 ? 2u : 1u, 10});
  });
  ASSERT_TRUE(postings);
  std::vector<std::string> urls;
  for (const JobPosting& posting : *postings)
    urls.push_back(posting.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"0/0", "0/1", "1/0", "1/1", "2/0"}));
}

TEST(CollectPages, AFailingPageFailsTheFetchAndDropsEarlierPages) {
  std::vector<std::size_t> asked;
  auto postings = collect_pages({20, 10}, [&](std::size_t index) -> SourceResult<PageOfPostings> {
    asked.push_back(index);
    if (index == 2)
      return Err{SourceError::http(500, "Internal Server Error")};
    return page_of(index, {20, 1000});
  });
  ASSERT_FALSE(postings);
  EXPECT_EQ(postings.error(), SourceError::http(500, "Internal Server Error"));
  EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
}  // namespace marrowin
