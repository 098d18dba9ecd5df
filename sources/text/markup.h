// The markup half of html_to_text, in one pass over the HTML: script and
// style elements go with their content, list-item end tags go, list-item
// start tags become a line feed and "• ", the start and end tags of
// paragraphs, divisions, line breaks, lists, headings h1 to h6, table rows,
// sections and articles become a line feed, and every other tag goes.
// Text, entities and white space are appended as they stand.
//
//   std::string text;
//   strip_markup("<p>One<br>two</p><ul><li>x</li></ul>", text);
//   // text == "\nOne\ntwo\n\n\n• x\n"
//
// The result is what these rules give when each is a pass of its own over
// the whole text, in the order above, with tags found as the patterns
// "(?i)<(script|style)\b.*?</(script|style)>", "(?i)</li\s*>",
// "(?i)<li\b[^>]*>", "(?i)</?(p|div|br|ul|ol|h[1-6]|tr|section|article)
// \b[^>]*>" and "<[^>]+>" find them, none across a byte that is not UTF-8;
// markup.cpp says how one pass gets there.
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

void strip_markup(std::string_view html, std::string& out);

}  // namespace marrowin
