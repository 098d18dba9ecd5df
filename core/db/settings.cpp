/*
 * Reads and upserts one value per key, passing a found row through `decode_value`.
 */
#include "core/db/settings.h"

#include "core/db/execute.h"

namespace marrowin {
namespace {

DbResult<std::string> decode_value(Row& row) {
  std::string value = row.text("value");
  // `text` gives an empty string for NULL or a non-text value; without this check that would pass
  // as a saved empty setting.
  TRY(row.check());
  return value;
}

}  // namespace

DbResult<std::optional<std::string>> get_setting(const DbPool& pool, std::string_view key) {
  return fetch_optional(pool, "SELECT value FROM setting WHERE key = ?", decode_value, key);
}

DbResult<void> put_setting(const DbPool& pool, std::string_view key, std::string_view value) {
  return execute(pool,
                 "INSERT INTO setting (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET "
                 "value = excluded.value",
                 key, value);
}

}  // namespace marrowin
