// Posting descriptions from HTML to readable plain text.
//
// Scripts and styles go with their content; list items become lines starting
// with "• "; paragraphs, divisions, line breaks, lists, headings, table rows,
// sections and articles break the line; every other tag goes; entities are
// decoded; runs of spaces collapse; lines are trimmed and at most one empty
// line stands between two paragraphs. A fragment that was entity-escaped as a
// whole (it holds "&lt;" and no "<") is unescaped first.
//
//   html_to_text("<p>Hello&nbsp;world</p><ul><li>One</li><li>Two</li></ul>")
//     -> "Hello world\n\n• One\n• Two"
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

std::string html_to_text(std::string_view html);

}  // namespace marrowin
