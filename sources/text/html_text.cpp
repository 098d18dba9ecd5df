#include "sources/text/html_text.h"

#include "core/base/utf8.h"
#include "sources/text/general_text.h"
#include "sources/text/one_pass_text.h"

namespace marrowin {
namespace {

bool is_escaped_html(std::string_view html) {
  return html.find("&lt;") != std::string_view::npos && html.find('<') == std::string_view::npos;
}

}  // namespace

// Descriptions of the usual shape go in one pass; the others take the
// general road.
std::string html_to_text(std::string_view html) {
  if (trim_white_space(html).empty())
    return {};
  const bool escaped = is_escaped_html(html);
  if (auto text = one_pass_html_to_text(html, escaped))
    return std::move(*text);
  return general_html_to_text(html, escaped);
}

}  // namespace marrowin
