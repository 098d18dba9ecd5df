// JSON numbers: the three kinds a reader tells apart, and the text forms of
// a 64-bit float.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace marrowin {

// A JSON number as read: a non-negative integer, a negative integer, or
// anything with a fraction, an exponent or beyond 64 bits.
using JsonNumber = std::variant<std::uint64_t, std::int64_t, double>;

// The writer's form: shortest round-trip digits; plain decimal with at least
// one digit after the point for magnitudes in [1e-5, 1e16) and for zero,
// exponent form otherwise (72.0, 0.25, 1e16, 1.5e-6); "null" when not finite.
void append_f64(std::string& out, double value);

// Plain decimal, never an exponent, ".0" added to whole numbers: the form in
// which error texts show a floating-point number (1e16 -> 10000000000000000.0).
std::string plain_f64(double value);

}  // namespace marrowin
