// One-statement storage operations in one line each: borrow a connection,
// prepare (from the connection's cache), bind every value in order, run.
//
//   TRY(execute(pool, "UPDATE job SET notes = ? WHERE id = ?", notes, id));
//   auto rows = TRY(fetch_all(pool, "SELECT * FROM board", decode_board_row));
//
// A decoder takes a Row and gives DbResult<T>.
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/db/sqlite.h"

namespace marrowin {

template <class Decode>
using DecodedType = typename std::invoke_result_t<Decode, Row&>::value_type;

// Steps the prepared and bound statement to its end, decoding every row.
template <class Decode>
DbResult<std::vector<DecodedType<Decode>>> decode_rows(Statement& stmt, Decode decode) {
  std::vector<DecodedType<Decode>> decoded;
  while (TRY(stmt.step())) {
    Row row = stmt.row();
    decoded.push_back(TRY(decode(row)));
  }
  return decoded;
}

template <class... Values>
DbResult<void> execute(const DbPool& pool, std::string_view sql, const Values&... values) {
  auto conn = TRY(pool.acquire());
  auto stmt = TRY(conn->prepare(sql));
  TRY(stmt.bind_all(values...));
  return stmt.run();
}

// Every row of the statement, decoded in order.
template <class Decode, class... Values>
DbResult<std::vector<DecodedType<Decode>>> fetch_all(const DbPool& pool, std::string_view sql,
                                                     Decode decode, const Values&... values) {
  auto conn = TRY(pool.acquire());
  auto stmt = TRY(conn->prepare(sql));
  TRY(stmt.bind_all(values...));
  return decode_rows(stmt, decode);
}

// The first row of the statement decoded, or none when there is no row. The
// statement is run to its end, so a write that returns rows is complete.
template <class Decode, class... Values>
DbResult<std::optional<DecodedType<Decode>>> fetch_optional(const DbPool& pool,
                                                            std::string_view sql, Decode decode,
                                                            const Values&... values) {
  auto conn = TRY(pool.acquire());
  auto stmt = TRY(conn->prepare(sql));
  TRY(stmt.bind_all(values...));
  if (!TRY(stmt.step()))
    return std::optional<DecodedType<Decode>>{};
  Row row = stmt.row();
  auto first = TRY(decode(row));
  TRY(stmt.run());
  return std::optional{std::move(first)};
}

}  // namespace marrowin
