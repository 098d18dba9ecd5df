#include "core/json/number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace marrowin {
namespace {

// The shortest digits that read back to `value`, and the decimal exponent of
// the first one: value = 0.d1d2...dn * 10^(exponent + 1).
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits shortest_digits(double magnitude) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  (void)ec;  // 64 bytes always hold a scientific double
  std::string_view text(buffer, end - buffer);
  const auto e = text.find('e');
  Digits result;
  for (char c : text.substr(0, e)) {
    if (c != '.')
      result.digits += c;
  }
  result.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return result;
}

void append_plain(std::string& out, const Digits& d) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return;
  }
  const int integer_digits = d.exponent + 1;
  if (n <= integer_digits) {
    out += d.digits;
    out.append(static_cast<std::size_t>(integer_digits - n), '0');
    out += ".0";
    return;
  }
  out.append(d.digits, 0, static_cast<std::size_t>(integer_digits));
  out += '.';
  out.append(d.digits, static_cast<std::size_t>(integer_digits));
}

}  // namespace

void append_f64(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value))
    out += '-';
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    out += "0.0";
    return;
  }
  const Digits d = shortest_digits(magnitude);
  if (magnitude >= 1e-5 && magnitude < 1e16) {
    append_plain(out, d);
    return;
  }
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  out += 'e';
  out += std::to_string(d.exponent);
}

std::string plain_f64(double value) {
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value > 0 ? "inf" : "-inf";
  std::string out;
  if (std::signbit(value))
    out += '-';
  const double magnitude = std::fabs(value);
  if (magnitude == 0)
    return out + "0.0";
  append_plain(out, shortest_digits(magnitude));
  return out;
}

}  // namespace marrowin
