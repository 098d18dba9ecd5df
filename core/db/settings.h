// Named settings stored as JSON text (table `setting`), one row per key.
//
//   TRY(put_setting(pool, "ai_config", json_text));
//   std::optional<std::string> text = TRY(get_setting(pool, "ai_config"));
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/db/db_error.h"
#include "core/db/pool.h"

namespace marrowin {

// The value exactly as stored, or none when the key was never saved.
DbResult<std::optional<std::string>> get_setting(const DbPool& pool, std::string_view key);

// Inserts the key or replaces its whole value.
DbResult<void> put_setting(const DbPool& pool, std::string_view key, std::string_view value);

}  // namespace marrowin
