// Stretches of text that one pattern opens and the first match of another
// after the opening closes: what "open.*?close" finds when "." also matches
// line feeds, found in time linear in the text.
//
// A backtracking engine tries the lazy form again from every opening that has
// no closing after it, rescanning the rest of the text each time: quadratic
// on hostile text such as thousands of "<script" without an end tag. Here the
// first opening without a closing after it ends the walk. That is exact when
// no later opening ends before an earlier one, as for openings of one fixed
// form or that run to a fixed character like "<tag\b[^>]*>". Unlike the lazy
// form, the stretch between may hold ill-formed UTF-8.
//
//   for_each_enclosed(html, script_start, script_end, [&](const Enclosed& e) {
//     /* html[e.begin, e.end) is one script with its tags */
//   });
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/base/pattern.h"

namespace marrowin {

struct Enclosed {
  std::size_t begin;        // where the opening starts
  std::size_t inner_begin;  // where the opening ends
  std::size_t inner_end;    // where the closing starts
  std::size_t end;          // where the closing ends
};

// Calls `visit` with every stretch, left to right; stretches do not overlap.
void for_each_enclosed(std::string_view text, const Pattern& open, const Pattern& close,
                       const std::function<void(const Enclosed&)>& visit);

}  // namespace marrowin
