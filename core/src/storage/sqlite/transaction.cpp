#include "storage/sqlite/transaction.h"

#include <tuple>

namespace corvane::storage::sqlite {

StoreResult<Transaction> Transaction::begin_read(Connection& connection) {
  TRY(connection.execute_batch("BEGIN DEFERRED"));
  return Transaction(connection);
}

StoreResult<Transaction> Transaction::begin_write(Connection& connection) {
  TRY(connection.execute_batch("BEGIN IMMEDIATE"));
  return Transaction(connection);
}

Transaction::~Transaction() {
  if (connection_ != nullptr) {
    // Fails when SQLite has rolled back by itself, as it may on a full disk.
    std::ignore = connection_->execute_batch("ROLLBACK");
  }
}

StoreStatus Transaction::commit() {
  TRY(connection_->execute_batch("COMMIT"));
  connection_ = nullptr;
  return {};
}

}  // namespace corvane::storage::sqlite
