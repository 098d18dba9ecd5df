// The paging loop of the providers that list a board in pages.
//
// Page p is requested with offset p × page size, its postings appended, and
// the loop stops after a page that held fewer records than a page (counted
// before mapping), once the pages so far cover the total the provider
// reports, or at the page limit. A failing page fails the whole fetch: the
// postings of the earlier pages are dropped, never returned in part.
//
//   auto postings = TRY(collect_pages({.page_size = 100, .max_pages = 5},
//       [&](std::size_t page) -> SourceResult<PageOfPostings> {
//         auto answer = TRY(client.get_json(page_url(page * 100), allowed, read_page));
//         return PageOfPostings{answer.content.size(), answer.totalFound, map(answer)};
//       }));
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "sources/board_fetch.h"

namespace marrowin {

struct PagingLimits {
  std::size_t page_size = 0;
  std::size_t max_pages = 0;
};

// What one page gave.
struct PageOfPostings {
  std::size_t record_count = 0;  // records in the answer, before mapping
  // The total number of records the provider reports for the whole board.
  // A provider that reports it on its first page only passes that first
  // value on with every later page.
  std::int64_t total = 0;
  Postings postings;
};

// Whether the pages up to and including `page_index` end the listing.
inline bool ends_listing(const PagingLimits& limits, std::size_t page_index,
                         const PageOfPostings& page) {
  if (page.record_count < limits.page_size || page.total <= 0)
    return true;
  const std::uint64_t covered = std::uint64_t{page_index + 1} * limits.page_size;
  return covered >= static_cast<std::uint64_t>(page.total);
}

// `fetch_page` takes the page index (0, 1, ...) and returns a
// SourceResult<PageOfPostings>; it is called for one page after another,
// never for two at once.
template <class FetchPage>
SourceResult<Postings> collect_pages(const PagingLimits& limits, FetchPage&& fetch_page) {
  Postings postings;
  for (std::size_t page_index = 0; page_index < limits.max_pages; ++page_index) {
    PageOfPostings page = TRY(fetch_page(page_index));
    for (JobPosting& posting : page.postings)
      postings.push_back(std::move(posting));
    if (ends_listing(limits, page_index, page))
      break;
  }
  return postings;
}

}  // namespace marrowin
