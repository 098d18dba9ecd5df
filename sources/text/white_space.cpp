#include "sources/text/white_space.h"

#include "core/base/utf8.h"

namespace marrowin {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Char c = utf8_char_at(text, begin);
    if (!is_white_space(c.code_point))
      break;
    begin += c.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const Utf8Char c = utf8_char_before(text, end);
    if (!is_white_space(c.code_point))
      break;
    end -= c.length;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t word_start = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const Utf8Char c = utf8_char_at(text, offset);
    if (is_white_space(c.code_point)) {
      if (offset > word_start)
        words.push_back(text.substr(word_start, offset - word_start));
      word_start = offset + c.length;
    }
    offset += c.length;
  }
  if (offset > word_start)
    words.push_back(text.substr(word_start, offset - word_start));
  return words;
}

}  // namespace marrowin
