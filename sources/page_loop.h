// The paging of the boards that hand out their postings a page at a time.
//
// Page p is asked for with the offset p × page size. The loop stops after a
// page that held fewer records than the page size (counted before mapping),
// once (p + 1) × page size reaches the total that the provider reports, or
// at the page limit. Any page's failure fails the whole board: the postings
// of the pages before it are dropped, never returned in part.
//
//   auto postings = collect_pages({.page_size = 100, .max_pages = 5},
//                                 [&](std::size_t page) { return fetch_page(page); });
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/records/job_posting.h"
#include "sources/source_error.h"

namespace marrowin {

struct PageLimits {
  std::size_t page_size = 0;
  std::size_t max_pages = 0;
};

// One page as the loop judges it.
struct PageOfPostings {
  std::vector<JobPosting> postings;
  std::size_t records = 0;  // the page's records, mapped or not
  std::uint64_t total = 0;  // the number the provider reports for the whole board
};

// `fetch_page` takes a page index and gives a Result<PageOfPostings, SourceError>.
template <class FetchPage>
Result<std::vector<JobPosting>, SourceError> collect_pages(PageLimits limits,
                                                           FetchPage&& fetch_page) {
  std::vector<JobPosting> collected;
  for (std::size_t page = 0; page < limits.max_pages; ++page) {
    PageOfPostings fetched = TRY(fetch_page(page));
    collected.insert(collected.end(), std::make_move_iterator(fetched.postings.begin()),
                     std::make_move_iterator(fetched.postings.end()));
    const std::uint64_t seen = (page + 1) * limits.page_size;
    if (fetched.records < limits.page_size || seen >= fetched.total)
      break;
  }
  return collected;
}

}  // namespace marrowin
