#include "core/db/transaction.h"

namespace marrowin {

DbResult<Transaction> Transaction::begin(Connection& connection) {
  auto stmt = TRY(connection.prepare("BEGIN IMMEDIATE"));
  TRY(stmt.run());
  return Transaction{connection};
}

Transaction::Transaction(Transaction&& other) noexcept : connection_(other.connection_) {
  other.connection_ = nullptr;
}

Transaction::~Transaction() {
  if (connection_ == nullptr || connection_->in_autocommit())
    return;
  // A failed rollback leaves the transaction open; the pool checks every
  // connection it hands out and ends such a leftover there.
  (void)connection_->execute_batch("ROLLBACK");
}

DbResult<void> Transaction::commit() {
  auto stmt = TRY(connection_->prepare("COMMIT"));
  TRY(stmt.run());
  connection_ = nullptr;
  return {};
}

}  // namespace marrowin
