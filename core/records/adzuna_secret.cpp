#include "core/records/adzuna_secret.h"

#include "core/records/json_io.h"

namespace marrowin {

std::optional<AdzunaSecret> read_adzuna_secret(std::string_view text) {
  auto secret = read_text<AdzunaSecret>(text);
  if (!secret)
    return std::nullopt;
  return std::move(secret).release_value();
}

// Compiled here once for every unit that writes or reads these records.
MARROWIN_INSTANTIATE_JSON_CODE(AdzunaSecret);

}  // namespace marrowin
