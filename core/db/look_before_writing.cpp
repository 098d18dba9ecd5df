#include "core/db/look_before_writing.h"

#include <string>

namespace marrowin {
namespace {

DbResult<bool> table_exists(Connection& conn, std::string_view table) {
  auto stmt = TRY(conn.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
  TRY(stmt.bind_all(std::string{table}));
  return stmt.step();
}

// The engine's check of one table's tree and of its indexes against it
// answers the single row "ok" when it finds nothing wrong.
DbResult<bool> table_fits_together(Connection& conn, std::string_view table) {
  auto stmt = TRY(conn.prepare("SELECT integrity_check FROM pragma_integrity_check(?)"));
  TRY(stmt.bind_all(std::string{table}));
  bool only_ok = true;
  int rows = 0;
  while (TRY(stmt.step())) {
    Row row = stmt.row();
    const std::string finding = row.text("integrity_check");
    TRY(row.check());
    only_ok = only_ok && finding == "ok";
    ++rows;
  }
  return only_ok && rows == 1;
}

}  // namespace

DbResult<bool> pages_fit_together(Connection& conn,
                                  std::initializer_list<std::string_view> tables) {
  if (!TRY(table_fits_together(conn, "sqlite_master")))
    return false;
  for (const std::string_view table : tables) {
    if (TRY(table_exists(conn, table)) && !TRY(table_fits_together(conn, table)))
      return false;
  }
  return true;
}

}  // namespace marrowin
