#include "core/base/utf8.h"

namespace marrowin {
namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at `at`, or of its maximal well-formed
// prefix when it is cut short or broken (then `complete` is false). The byte
// ranges are those of the Unicode Standard's table of well-formed sequences.
std::size_t sequence_length(std::string_view bytes, std::size_t at, bool& complete) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  complete = false;
  if (lead < 0x80) {
    complete = true;
    return 1;
  }
  int trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    return 1;
  }
  std::size_t length = 1;
  for (int i = 0; i < trailing; ++i, ++length) {
    if (at + length >= bytes.size())
      return length;
    const auto next = static_cast<unsigned char>(bytes[at + length]);
    if (next < low || next > high)
      return length;
    low = 0x80;
    high = 0xBF;
  }
  complete = true;
  return length;
}

}  // namespace

Utf8Char utf8_char_at(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80)
    return {lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return {kNotAScalar, 1};
  }
  if (offset + length > text.size())
    return {kNotAScalar, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!is_continuation(byte))
      return {kNotAScalar, 1};
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
  if (code_point < minimum || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
      code_point > 0x10FFFF) {
    return {kNotAScalar, 1};
  }
  return {code_point, length};
}

Utf8Char utf8_char_before(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  // A character is at most four bytes long: look back over up to three
  // continuation bytes for its lead byte.
  while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  const Utf8Char found = utf8_char_at(text, start);
  if (found.code_point != kNotAScalar && start + found.length == end)
    return found;
  return {kNotAScalar, 1};
}

std::size_t utf8_char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) {
    offset += utf8_char_at(text, offset).length;
  }
  return count;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string to_well_formed_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    bool complete = false;
    const std::size_t length = sequence_length(bytes, at, complete);
    if (complete) {
      out.append(bytes.substr(at, length));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    at += length;
  }
  return out;
}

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
