/*
 * Walks the text with one cursor for each pattern, pairs an opening with the first closing after
 * it and passes their four offsets to the callback.
 */
#include "sources/text/enclosed.h"

namespace marrowin {

void for_each_enclosed(std::string_view text, const Pattern& open, const Pattern& close,
                       const std::function<void(const Enclosed&)>& visit) {
  Pattern::Cursor openings(open, text);
  Pattern::Cursor closings(close, text);
  std::size_t from = 0;
  while (auto opening = openings.next(from)) {
    const std::size_t begin = opening->begin();
    const std::size_t inner_begin = opening->end();
    const auto closing = closings.next(inner_begin);
    // No later opening can have a closing after it either.
    if (!closing)
      return;
    visit(Enclosed{begin, inner_begin, closing->begin(), closing->end()});
    // Openings inside the stretch are skipped: "<a>1<a>2</a>" gives one stretch.
    from = closings.after(*closing);
  }
}

}  // namespace marrowin
