#include "sources/lossy_utf8.h"

#include <cstddef>
#include <cstdint>

namespace marrowin {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct SequenceForm {
  std::size_t length;  // 0: the byte cannot start a sequence
  std::uint8_t second_low, second_high;
};

// The well-formed UTF-8 byte sequences by their first byte (Unicode table
// 3-7): the second byte's range shuts out overlong forms, surrogates and
// code points above U+10FFFF.
SequenceForm form_of(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2, 0x80, 0xBF};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3, 0x80, 0xBF};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4, 0x80, 0xBF};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// How many bytes from `at` form a well-formed sequence (its whole length),
// or, when they do not, how many bytes the ill-formed subsequence spans.
std::size_t sequence_length(std::string_view bytes, std::size_t at, bool& well_formed) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  SequenceForm form = form_of(byte(at));
  well_formed = false;
  if (form.length == 0)
    return 1;
  std::size_t taken = 1;
  for (; taken < form.length; ++taken) {
    if (at + taken >= bytes.size())
      return taken;
    std::uint8_t next = byte(at + taken);
    std::uint8_t low = taken == 1 ? form.second_low : 0x80;
    std::uint8_t high = taken == 1 ? form.second_high : 0xBF;
    if (next < low || next > high)
      return taken;
  }
  well_formed = true;
  return taken;
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
      text += bytes[at++];
      continue;
    }
    bool well_formed = false;
    std::size_t length = sequence_length(bytes, at, well_formed);
    if (well_formed) {
      text += bytes.substr(at, length);
    } else {
      text += kReplacement;
    }
    at += length;
  }
  return text;
}

}  // namespace marrowin
