// The looks that opening the database takes at the file before it acts:
// each reads what it needs, and only a finding that asks for it refuses the
// file or changes it.
//
// A connection that reads the file as it stands, without locks (that of a
// process that may only read the folder), may meet another process's write
// midway: pages of two states can then fit together into rows that neither
// holds, such as a bookkeeping row whose checksum no migration has, or a list
// of indexes that lacks one. A look whose read met a write that ended says
// that the file changed while it was read. A finding of such a connection
// that asks for action is read again on a new connection, since a write
// still under way goes unseen, and it stands only when that read agrees, the
// pages it read fit together, and that read met no write either; otherwise
// the look says that the file changed while it was read.
//
//   const bool found = TRY(look_before_writing<bool>(
//       pool, {"schema_migrations"}, has_retired_record, [](bool found) { return found; }));
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/db/db_error.h"
#include "core/db/engine_errors.h"
#include "core/db/pool.h"

namespace marrowin {

// Whether the pages that the connection read of the schema and of each of
// the tables that exist, with their indexes, fit together. A connection that
// reads the file as it stands keeps every page it read, so the check sees
// the pages its earlier reads saw.
DbResult<bool> pages_fit_together(Connection& conn, std::initializer_list<std::string_view> tables);

// `read` finds what the look needs in the tables named (and the schema).
template <class Finding>
DbResult<Finding> look_before_writing(const DbPool& pool,
                                      std::initializer_list<std::string_view> tables,
                                      const std::function<DbResult<Finding>(Connection&)>& read,
                                      const std::function<bool(const Finding&)>& asks_for_action) {
  bool read_as_it_stands = false;
  Finding first;
  {
    auto conn = TRY(pool.acquire());
    auto read_first = read(*conn);
    if (conn->met_a_write())
      return Err{DbError{changed_while_read(pool.path())}};
    first = TRY(std::move(read_first));
    read_as_it_stands = conn->reads_as_it_stands();
  }
  if (!read_as_it_stands || !asks_for_action(first))
    return first;
  // Such a connection serves one loan, so the next loan opens the file anew
  // rather than answering from the pages the first one kept.
  auto conn = TRY(pool.acquire());
  const Finding second = TRY(read(*conn));
  const bool whole = TRY(pages_fit_together(*conn, tables));
  if (second != first || !whole || conn->met_a_write())
    return Err{DbError{changed_while_read(pool.path())}};
  return first;
}

}  // namespace marrowin
