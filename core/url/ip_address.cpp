/*
 * Reads IPv4 and IPv6 addresses from host text and writes them back in normal form. The IPv4 side
 * splits the text into labels, which both ends_in_number and parse_ipv4 use, so they agree on what
 * the last part is. The IPv6 parser fills eight 16-bit pieces in one pass and afterwards shifts
 * those behind "::" to the end. Parsers return nullopt on malformed text; the serialisers cannot
 * fail.
 */
#include "core/url/ip_address.h"

#include <algorithm>
#include <vector>

#include "core/base/ascii.h"

namespace marrowin {
namespace {

// Above every value an IPv4 part may take; larger numbers stop growing here
// so that a long digit run cannot overflow.
constexpr std::uint64_t kNumberCeiling = std::uint64_t{1} << 33;

// Looks the character up as hexadecimal, then refuses digits the radix lacks: "9" in octal gives
// -1.
int digit_value(char c, int radix) {
  const int value = ascii_hex_value(c);
  return value < radix ? value : -1;
}

// One IPv4 part: "0x" makes it hexadecimal, a leading "0" octal. "0x" alone
// is zero; the empty text is no number.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  int radix = 10;
  // The size check keeps a lone "0" decimal.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() >= 2 && text[0] == '0') {
    radix = 8;
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = digit_value(c, radix);
    if (digit < 0)
      return std::nullopt;
    // Clamping instead of returning early lets the loop go on, so a bad digit later in a long
    // number is still refused.
    value = std::min(value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit),
                     kNumberCeiling);
  }
  return value;
}

// The result holds at least one part, an empty one for empty text, so callers may use back()
// unchecked.
std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos; start = dot + 1) {
    parts.push_back(text.substr(start, dot - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The labels without the empty one a single trailing dot leaves.
std::vector<std::string_view> labels_of(std::string_view text) {
  auto parts = split_on_dots(text);
  if (parts.size() > 1 && parts.back().empty())
    parts.pop_back();
  return parts;
}

}  // namespace

bool ends_in_number(std::string_view domain) {
  const auto labels = labels_of(domain);
  const std::string_view last = labels.back();
  // Tested apart from parse_ipv4_number because "09" is all digits yet no valid octal number. It
  // has to count as a number here, so that the host is refused and not taken for a domain.
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
    return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  const auto parts = labels_of(text);
  if (parts.size() > 4)
    return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number)
      return std::nullopt;
    numbers.push_back(*number);
  }
  // Every part but the last is one byte; the last fills the bytes left.
  const std::uint64_t last = numbers.back();
  // With two parts the last has 8 * (5 - 2) = 24 bits, so "1.256" is accepted and means 1.0.1.0.
  if (last >= (std::uint64_t{1} << (8 * (5 - numbers.size()))))
    return std::nullopt;
  std::uint64_t address = last;
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255)
      return std::nullopt;
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<std::uint32_t>(address);
}

// `piece` is the index of the next piece to fill and `compress` the index just after "::". The
// "::" itself takes up one piece that stays zero, so it stands for at least one.
std::optional<Ipv6Address> parse_ipv6(std::string_view text) {
  Ipv6Address address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t at = 0;
  const auto current = [&]() { return at < text.size() ? text[at] : '\0'; };
  const auto at_end = [&]() { return at >= text.size(); };

  if (current() == ':') {
    if (at + 1 >= text.size() || text[at + 1] != ':')
      return std::nullopt;
    at += 2;
    compress = ++piece;
  }
  while (!at_end()) {
    if (piece == 8)
      return std::nullopt;
    // The colon after a piece is consumed with that piece, so one found here is the second of a
    // "::". Only one "::" is allowed.
    if (current() == ':') {
      if (compress)
        return std::nullopt;
      ++at;
      compress = ++piece;
      continue;
    }
    std::uint32_t value = 0;
    std::size_t length = 0;
    while (length < 4 && !at_end() && is_ascii_hex_digit(current())) {
      value = value * 16 + static_cast<std::uint32_t>(digit_value(current(), 16));
      ++at;
      ++length;
    }
    if (current() == '.') {
      // A dotted IPv4 tail fills the last two pieces.
      if (length == 0 || piece > 6)
        return std::nullopt;
      // The digits were read as hexadecimal; go back and read them again as decimal.
      at -= length;
      int numbers_seen = 0;
      while (!at_end()) {
        if (numbers_seen > 0) {
          if (current() != '.' || numbers_seen >= 4)
            return std::nullopt;
          ++at;
        }
        if (!is_ascii_digit(current()))
          return std::nullopt;
        std::optional<std::uint32_t> byte;
        while (!at_end() && is_ascii_digit(current())) {
          const auto digit = static_cast<std::uint32_t>(current() - '0');
          // An empty `byte` does not equal 0, so a single "0" passes and only a digit after it is
          // refused.
          if (byte == 0u)
            return std::nullopt;  // no leading zeros
          byte = byte.value_or(0) * 10 + digit;
          if (*byte > 255)
            return std::nullopt;
          ++at;
        }
        // Two bytes make one piece: 192 then 168 gives 192 * 256 + 168 = 0xC0A8.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *byte);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4)
          ++piece;
      }
      if (numbers_seen != 4)
        return std::nullopt;
      break;
    }
    if (current() == ':') {
      ++at;
      // A single colon may not end the address: "1:" is refused, while "1::" still has its second
      // colon to read.
      if (at_end())
        return std::nullopt;
    } else if (!at_end()) {
      return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // Move the pieces after "::" to the end; zeros fill the gap.
    std::size_t swaps = piece - *compress;
    // For "1::2", `compress` is 2 and `piece` 3, so one swap exchanges index 2 with index 7. Going
    // from the back keeps several moved pieces in order.
    for (std::size_t last = 7; last != 0 && swaps > 0; --last, --swaps) {
      std::swap(address[last], address[*compress + swaps - 1]);
    }
  } else if (piece != 8) {
    // Without "::" all eight pieces must be written out; empty text ends here too.
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0)
      out += '.';
  }
  return out;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of at least two zero pieces becomes "::".
  std::optional<std::size_t> compress;
  std::size_t best_length = 1;
  for (std::size_t start = 0; start < 8;) {
    std::size_t end = start;
    while (end < 8 && address[end] == 0)
      ++end;
    // Starting from a best length of 1 and comparing strictly skips single zeros and keeps the
    // first of equally long runs.
    if (end - start > best_length) {
      compress = start;
      best_length = end - start;
    }
    start = end == start ? start + 1 : end;
  }
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    if (compress && i == *compress) {
      // The piece before the run has already written its colon, so one more completes "::"; a run
      // at the start has to write both.
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (address[i] >> shift) & 0xF;
      // Leading zeros are dropped, but the last digit is written even when zero: 0x00a0 gives "a0"
      // and 0 gives "0".
      if (leading && digit == 0 && shift > 0)
        continue;
      leading = false;
      out += kHexDigits[digit];
    }
    if (i != 7)
      out += ':';
  }
  return out;
}

}  // namespace marrowin
