// The white-space half of html_to_text, over the text the markup and the
// entities left: every run of spaces, tabs and no-break spaces
// becomes one space, every line is trimmed (a carriage return before a line
// feed goes with the break), two or more empty lines in a row become one,
// and the whole is trimmed.
//
//   tidy_lines("  One \t\u00a0two \r\n\n\n\n Three \n")  // "One two\n\nThree"
//
// The result is what these steps give one after the other with the
// patterns "[ \t\u{a0}]+" and "\n[ \t]*\n(\s*\n)+" (whose "\s" also takes
// U+180E, a line of which therefore counts as blank there but not when
// lines are trimmed).
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

std::string tidy_lines(std::string_view text);

}  // namespace marrowin
