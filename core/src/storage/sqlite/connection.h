#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/sqlite/error.h"
#include "storage/sqlite/parameter.h"
#include "storage/sqlite/statement.h"

struct sqlite3;

namespace corvane::storage::sqlite {

enum class Access {
  read_only,
  // Read as a file that nothing changes while it is open: with no lock and no journal, so that it
  // opens where its journal's files cannot be made.
  immutable,
  read_write,  // Creates a missing file.
};

// How a statement waits for another connection's lock: it tries again after short pauses until
// `timeout` has passed since its first try, and then fails as busy. `pause` spends at most the time
// it is given between two tries, and may come back sooner; it runs on the thread of the statement,
// so it must not use this connection. Empty, it sleeps.
struct LockWait {
  static constexpr std::chrono::milliseconds default_timeout{5000};

  std::chrono::milliseconds timeout = default_timeout;
  std::function<void(std::chrono::milliseconds)> pause;
};

// An open SQLite database, closed with this object. It has no lock of its own: one thread uses it
// at a time, and every thread opens its own.
//
// `arguments` fill the placeholders ?1, ?2, ... by the rules of `to_parameter`; values are read by
// the rules of `Statement`. Its SQL has one function beside SQLite's own: contains_text(text,
// part), which is `instr(text, part) > 0`, found faster.
class Connection {
 public:
  // How long a statement waits for another connection's lock before it fails.
  static constexpr std::chrono::milliseconds busy_timeout = LockWait::default_timeout;

  static StoreResult<Connection> open(const std::filesystem::path& file, Access access,
                                      LockWait lock_wait = {});

  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  // The state of the lock wait, which SQLite's busy handler is given.
  struct Waiting;

  StoreResult<Statement> prepare(std::string_view sql);

  // Runs any number of statements that take no arguments, up to the first that fails.
  StoreStatus execute_batch(const char* sql);

  template <typename... Arguments>
  StoreStatus execute(std::string_view sql, const Arguments&... arguments) {
    return TRY(prepare(sql)).execute(arguments...);
  }

  // The rows that the latest INSERT, UPDATE or DELETE changed, not counting cascades.
  int64_t changed_rows() const;

  // The database file, as an absolute path; empty for a database in memory.
  std::filesystem::path file() const;

  // Whether every write fails, because the connection was opened to read only.
  bool read_only() const;

  // Whether a transaction is open.
  bool in_transaction() const;

  // The statement, ready for its first `next()`.
  template <typename... Arguments>
  StoreResult<Statement> query(std::string_view sql, const Arguments&... arguments) {
    Statement statement = TRY(prepare(sql));
    TRY(statement.bind(std::vector<Parameter>{to_parameter(arguments)...}));
    return statement;
  }

  // The first column of the first row, or nothing without a row.
  template <typename T, typename... Arguments>
  StoreResult<std::optional<T>> find_value(std::string_view sql, const Arguments&... arguments) {
    return TRY(query(sql, arguments...)).read_next(first_column<T>);
  }

  // The first column of the first row; fails with `no_rows` without a row.
  template <typename T, typename... Arguments>
  StoreResult<T> value(std::string_view sql, const Arguments&... arguments) {
    std::optional<T> found = TRY(find_value<T>(sql, arguments...));
    if (!found) {
      return fail(no_rows);
    }
    return *std::move(found);
  }

  // The first column of every row.
  template <typename T, typename... Arguments>
  StoreResult<std::vector<T>> values(std::string_view sql, const Arguments&... arguments) {
    return TRY(query(sql, arguments...)).read_all(first_column<T>);
  }

 private:
  struct Closer {
    void operator()(sqlite3* handle) const;
  };

  Connection(sqlite3* handle, std::unique_ptr<Waiting> waiting);

  template <typename T>
  static StoreResult<T> first_column(const Statement& row) {
    return row.column<T>(0);
  }

  // Before the handle, which is closed first. SQLite holds its address.
  std::unique_ptr<Waiting> waiting_;
  std::unique_ptr<sqlite3, Closer> handle_;
};

}  // namespace corvane::storage::sqlite
