#include "core/base/utf8.h"

namespace marrowin {
namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

struct Sequence {
  std::size_t length;  // of the character, or of its maximal well-formed prefix
  bool complete;
};

// The UTF-8 sequence at `at`, or its maximal well-formed prefix when it is
// cut short or broken. The byte ranges are those of the Unicode Standard's
// table of well-formed sequences, which leave out overlong forms,
// surrogates and values above U+10FFFF.
Sequence sequence_at(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80)
    return {1, true};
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
    return {1, false};
  }
  std::size_t length = 1;
  for (int i = 0; i < trailing; ++i, ++length) {
    if (at + length >= bytes.size())
      return {length, false};
    const auto next = static_cast<unsigned char>(bytes[at + length]);
    if (next < low || next > high)
      return {length, false};
    low = 0x80;
    high = 0xBF;
  }
  return {length, true};
}

}  // namespace

std::size_t well_formed_utf8_length(std::string_view text, std::size_t offset) {
  const Sequence sequence = sequence_at(text, offset);
  return sequence.complete ? sequence.length : 0;
}

bool is_well_formed_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = well_formed_utf8_length(text, at);
    if (length == 0)
      return false;
    at += length;
  }
  return true;
}

Utf8Char utf8_char_at(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80)
    return {lead, 1};
  const std::size_t length = well_formed_utf8_length(text, offset);
  if (length == 0)
    return {kNotAScalar, 1};
  // The payload bits of the lead byte, then six of each continuation byte.
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code_point = lead & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i)
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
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
    const Sequence sequence = sequence_at(bytes, at);
    if (sequence.complete) {
      out.append(bytes.substr(at, sequence.length));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    at += sequence.length;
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

std::string excerpt(std::string_view text, std::size_t most_chars) {
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size() && count < most_chars; ++count) {
    end += utf8_char_at(text, end).length;
  }
  std::string out(text.substr(0, end));
  if (end < text.size())
    out += "\u2026";
  return out;
}

}  // namespace marrowin
