// A saved Adzuna search: a country code, ":", then keywords and optionally
// "@" and a place ("in:backend engineer @ Bengaluru"). The country picks the
// national edition that is searched and the currency of its salaries.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "sources/source_error.h"

namespace marrowin {

struct AdzunaCountry {
  std::string_view code;
  std::string_view name;
  std::string_view currency;
};

inline constexpr std::array<AdzunaCountry, 19> kAdzunaCountries{{
    {"us", "United States", "USD"}, {"gb", "United Kingdom", "GBP"}, {"in", "India", "INR"},
    {"de", "Germany", "EUR"},       {"nl", "Netherlands", "EUR"},    {"fr", "France", "EUR"},
    {"at", "Austria", "EUR"},       {"be", "Belgium", "EUR"},        {"ch", "Switzerland", "CHF"},
    {"es", "Spain", "EUR"},         {"it", "Italy", "EUR"},          {"pl", "Poland", "PLN"},
    {"ca", "Canada", "CAD"},        {"au", "Australia", "AUD"},      {"nz", "New Zealand", "NZD"},
    {"sg", "Singapore", "SGD"},     {"za", "South Africa", "ZAR"},   {"br", "Brazil", "BRL"},
    {"mx", "Mexico", "MXN"},
}};

struct AdzunaSearch {
  std::string_view country;
  std::string_view currency;
  std::string rest;  // after the first ":", trimmed; may be empty
  bool operator==(const AdzunaSearch&) const = default;
};

// Fails with the invalid-board error carrying the whole text when there is
// no ":" or the code before it (trimmed, lower-cased) is not a country above.
Result<AdzunaSearch, SourceError> parse_adzuna_search(std::string_view search);

}  // namespace marrowin
