#include "sources/text/xml_text.h"

#include "core/base/ascii.h"
#include "core/base/pattern.h"
#include "core/base/utf8.h"
#include "sources/text/enclosed.h"
#include "sources/text/entities.h"

namespace marrowin {
namespace {

// Every ASCII character but letters and digits is escaped, so that the tag
// matches literally; other characters stand for themselves in a pattern.
std::string escape_for_pattern(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\0') {
      out += "\\x{0}";
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80 && !is_ascii_alphanumeric(c))
      out += '\\';
    out += c;
  }
  return out;
}

constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::string_view kCdataEnd = "]]>";

}  // namespace

// Elements of one name, each from its start tag to the first end tag after
// it: the texts that "(?s)<tag\b[^>]*>(.*?)</tag>" captures.
std::vector<std::string_view> xml_tag_text(std::string_view xml, std::string_view tag) {
  const std::string name = escape_for_pattern(tag);
  const auto start_tag = Pattern::compile("<" + name + "\\b[^>]*>");
  const auto end_tag = Pattern::compile("</" + name + ">");
  // Only a tag that is not UTF-8 can fail here: a fault of the calling code.
  if (!start_tag || !end_tag)
    stop_on_bad_pattern("tag regex");
  std::vector<std::string_view> texts;
  for_each_enclosed(xml, *start_tag, *end_tag, [&](const Enclosed& element) {
    texts.push_back(xml.substr(element.inner_begin, element.inner_end - element.inner_begin));
  });
  return texts;
}

std::string xml_text(std::string_view xml, std::string_view tag) {
  const auto texts = xml_tag_text(xml, tag);
  if (texts.empty())
    return {};
  std::string_view text = trim_white_space(texts.front());
  if (text.size() >= kCdataStart.size() + kCdataEnd.size() && text.starts_with(kCdataStart) &&
      text.ends_with(kCdataEnd)) {
    text = text.substr(kCdataStart.size(), text.size() - kCdataStart.size() - kCdataEnd.size());
  }
  return std::string(trim_white_space(decode_entities(std::string(text))));
}

}  // namespace marrowin
