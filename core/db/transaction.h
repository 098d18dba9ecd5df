// A write transaction on one connection, rolled back unless committed.
//
// Transactions begin with BEGIN IMMEDIATE: the write lock is taken at the
// start, waiting within the connection's busy time-out, so a transaction that
// reads and then writes can never be refused half-way because another writer
// got there between its read and its write.
//
//   auto tx = TRY(Transaction::begin(conn));
//   ... statements on conn ...
//   TRY(tx.commit());  // leaving the scope without this rolls back
#pragma once

#include "core/db/db_error.h"
#include "core/db/sqlite.h"

namespace marrowin {

class [[nodiscard]] Transaction {
 public:
  static DbResult<Transaction> begin(Connection& connection);
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  DbResult<void> commit();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}

  Connection* connection_;  // null once committed or moved from
};

}  // namespace marrowin
