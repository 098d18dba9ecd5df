#include "sources/text/html_text.h"

#include "core/base/pattern.h"
#include "core/base/utf8.h"
#include "sources/text/enclosed.h"
#include "sources/text/entities.h"

namespace marrowin {
namespace {

// Splits at line feeds (a carriage return before a line feed belongs to the
// break, and a final line feed opens no further line), trims every line and
// joins them with single line feeds.
std::string trim_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t line_start = 0;
  bool first = true;
  while (line_start < text.size()) {
    std::size_t line_end = text.find('\n', line_start);
    const std::size_t next = line_end == std::string_view::npos ? text.size() : line_end + 1;
    if (line_end == std::string_view::npos)
      line_end = text.size();
    std::string_view line = text.substr(line_start, line_end - line_start);
    if (next != line_end && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!first)
      out += '\n';
    first = false;
    out += trim_white_space(line);
    line_start = next;
  }
  return out;
}

// Script and style elements go with their content: the first end tag of
// either kind closes an opening of either kind.
std::string remove_scripts_and_styles(std::string text) {
  std::string out;
  std::size_t copied = 0;
  bool removed = false;
  for_each_enclosed(text, constant_pattern<"(?i)<(script|style)\\b">(),
                    constant_pattern<"(?i)</(script|style)>">(), [&](const Enclosed& element) {
                      out.append(text, copied, element.begin - copied);
                      copied = element.end;
                      removed = true;
                    });
  if (!removed)
    return text;
  out.append(text, copied);
  return out;
}

bool is_escaped_html(std::string_view html) {
  return html.find("&lt;") != std::string_view::npos && html.find('<') == std::string_view::npos;
}

}  // namespace

std::string html_to_text(std::string_view html) {
  if (trim_white_space(html).empty())
    return {};
  std::string text = is_escaped_html(html) ? decode_entities(std::string(html)) : std::string(html);

  text = remove_scripts_and_styles(std::move(text));
  text = constant_pattern<"(?i)</li\\s*>">().replace_all(std::move(text), "");
  text = constant_pattern<"(?i)<li\\b[^>]*>">().replace_all(std::move(text), "\n\u2022 ");
  text =
      constant_pattern<"(?i)</?(p|div|br|ul|ol|h[1-6]|tr|section|article)\\b[^>]*>">().replace_all(
          std::move(text), "\n");
  text = constant_pattern<"<[^>]+>">().replace_all(std::move(text), "");
  text = decode_entities(std::move(text));
  text = constant_pattern<"[ \\t\\x{a0}]+">().replace_all(std::move(text), " ");
  text = trim_lines(text);
  text = constant_pattern<"\\n[ \\t]*\\n(\\s*\\n)+">().replace_all(std::move(text), "\n\n");
  return std::string(trim_white_space(text));
}

}  // namespace marrowin
