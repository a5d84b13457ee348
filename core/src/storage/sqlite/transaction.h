#pragma once

#include <utility>

#include "storage/sqlite/connection.h"

namespace corvane::storage::sqlite {

// A transaction that is rolled back unless it was committed. The connection must stay where it is
// while the transaction lives.
class [[nodiscard]] Transaction {
 public:
  // Lets several reads see one state of the database, without holding up any writer.
  static StoreResult<Transaction> begin_read(Connection& connection);

  // Takes the write lock at once. Taken later, after a read, it would be refused without waiting
  // whenever another connection had written in between.
  static StoreResult<Transaction> begin_write(Connection& connection);

  Transaction(Transaction&& other) noexcept
      : connection_(std::exchange(other.connection_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  StoreStatus commit();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}

  Connection* connection_;  // Null once committed.
};

}  // namespace corvane::storage::sqlite
