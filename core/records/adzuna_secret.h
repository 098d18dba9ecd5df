// The two credentials of the Adzuna job search, kept as JSON text in the
// credential store entry of the source "adzuna" and never in the database.
// Both keys are required: {"app_id":"...","app_key":"..."}.
//
// A reader's error text may quote a value it found, so the secret is read
// through `read_adzuna_secret`, which keeps no error at all: text that does
// not read simply means that no credentials are stored.
//
//   std::string text = to_json_text(AdzunaSecret{id, key});  // to store
//   std::optional<AdzunaSecret> secret = read_adzuna_secret(stored);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

struct AdzunaSecret {
  std::string app_id;
  std::string app_key;
};

template <>
struct RecordOf<AdzunaSecret> {
  static constexpr std::string_view name = "AdzunaSecret";
  static constexpr auto fields =
      std::tuple{field("app_id", &AdzunaSecret::app_id), field("app_key", &AdzunaSecret::app_key)};
};

// Its JSON code is compiled once, in adzuna_secret.cpp.
MARROWIN_EXTERN_JSON_CODE(AdzunaSecret);

// The stored credentials, or none when the text does not read.
std::optional<AdzunaSecret> read_adzuna_secret(std::string_view text);

}  // namespace marrowin
