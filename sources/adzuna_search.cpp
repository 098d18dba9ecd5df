#include "sources/adzuna_search.h"

#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"

namespace marrowin {

Result<AdzunaSearch, SourceError> parse_adzuna_search(std::string_view search) {
  const auto colon = search.find(':');
  if (colon != std::string_view::npos) {
    const std::string code = full_lowercase(trim_white_space(search.substr(0, colon)));
    for (const AdzunaCountry& country : kAdzunaCountries) {
      if (country.code == code) {
        return AdzunaSearch{country.code, country.currency,
                            std::string(trim_white_space(search.substr(colon + 1)))};
      }
    }
  }
  return Err{SourceError::invalid_board(std::string(search))};
}

}  // namespace marrowin
