// Word-at-a-time search for the text utilities' inner loops: eight bytes
// are tested at once against a few byte values, so that a loop stops only
// where something happens. The tests are exact: a byte is marked only when
// it matches, whatever its neighbours hold.
//
//   // the first "<" or ">" at or after `from`, or npos
//   find_marked(text, from, [](std::uint64_t w) { return equal_to(w, '<') | equal_to(w, '>'); });
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace marrowin::byte_scan {

using Word = std::uint64_t;

inline constexpr Word kOnes = 0x0101010101010101ull;
inline constexpr Word kLow7 = 0x7F7F7F7F7F7F7F7Full;
inline constexpr Word kHigh = 0x8080808080808080ull;

inline Word load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of every byte of `word` that equals `byte`.
inline Word equal_to(Word word, unsigned char byte) {
  const Word x = word ^ (kOnes * byte);
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The high bit of every byte below `bound` (at most 0x80).
inline Word below(Word word, unsigned char bound) {
  return ~((word & kLow7) + kOnes * (0x80 - bound)) & ~word & kHigh;
}

// The high bit of every byte from 0x80 up.
inline Word non_ascii(Word word) {
  return word & kHigh;
}

// The high bit of every byte whose next byte `marks` marks, and of the
// word's last byte, whose next byte lies in the next word, unseen here.
inline Word before_marked(Word marks) {
  if constexpr (std::endian::native == std::endian::little)
    return (marks >> 8) | (Word{0x80} << 56);
  else
    return (marks << 8) | Word{0x80};
}

// The offset in the word of the first byte a mark is set for.
inline std::size_t first_marked(Word marks) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  else
    return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
}

// The first position at or after `from` whose byte `marks` marks, or npos.
// `marks` takes a word and returns the high bit of each byte it marks; it
// must not mark "A", with which the last partial word is filled up.
template <class Marks>
std::size_t find_marked(std::string_view text, std::size_t from, Marks marks) {
  std::size_t at = from;
  for (; at + sizeof(Word) <= text.size(); at += sizeof(Word)) {
    if (const Word found = marks(load(text.data() + at)))
      return at + first_marked(found);
  }
  if (at < text.size()) {
    char tail[sizeof(Word)];
    std::memset(tail, 'A', sizeof tail);
    std::memcpy(tail, text.data() + at, text.size() - at);
    if (const Word found = marks(load(tail)))
      return at + first_marked(found);
  }
  return std::string_view::npos;
}

}  // namespace marrowin::byte_scan
