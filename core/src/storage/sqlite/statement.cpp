/*
 * Binds arguments to a prepared statement, steps through its rows and reads their columns without
 * SQLite's conversions. Binding rewinds the cursor, and stepping records in `done_` when it has
 * ended, whether by the last row or by an error. The typed readers look at a column's storage
 * class before they fetch it, because the fetching calls would convert silently.
 */
#include "storage/sqlite/statement.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "base/text.h"
#include "storage/sqlite/check.h"

namespace corvane::storage::sqlite {
namespace {

// Visits a Parameter with one overload for each type it can hold, and returns SQLite's result
// code. Positions count from 1, unlike columns, which count from 0.
struct Binder {
  sqlite3_stmt* statement;
  int position;

  int operator()(std::monostate /*null*/) const { return sqlite3_bind_null(statement, position); }
  int operator()(int64_t value) const { return sqlite3_bind_int64(statement, position, value); }
  int operator()(double value) const { return sqlite3_bind_double(statement, position, value); }

  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the parameters may be
  // temporaries that are gone before the first step. The explicit size keeps zero bytes inside the
  // text.
  int operator()(const std::string& text) const {
    return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
  }

  int operator()(ByteView blob) const {
    // An empty view may have no address, and SQLite would take that for NULL.
    if (blob.empty()) {
      return sqlite3_bind_zeroblob(statement, position, 0);
    }
    return sqlite3_bind_blob64(statement, position, blob.data(), blob.size(), SQLITE_TRANSIENT);
  }
};

std::string_view type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

}  // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* handle) const {
  sqlite3_finalize(handle);
}

StoreStatus Statement::bind(std::span<const Parameter> parameters) {
  sqlite3_stmt* statement = handle_.get();
  const int placeholders = sqlite3_bind_parameter_count(statement);
  // SQLite would read an unset placeholder as NULL, or keep the value of an earlier run. A wrong
  // count fails before the rewind, so the cursor stays where it was.
  if (std::ssize(parameters) != placeholders) {
    return fail("the query takes {} parameters but was given {}", placeholders, parameters.size());
  }
  // SQLite refuses to bind to a statement that has been stepped and not reset. The result is
  // ignored, since it only repeats a failure of the previous run.
  sqlite3_reset(statement);
  done_ = false;
  int position = 1;
  for (const Parameter& parameter : parameters) {
    TRY(check(sqlite3_db_handle(statement), std::visit(Binder{statement, position++}, parameter)));
  }
  return {};
}

StoreResult<bool> Statement::next() {
  if (done_) {
    return false;
  }
  const int code = sqlite3_step(handle_.get());
  // Set before the check, so that an error ends the cursor too: a later call returns false and
  // does not run the statement again.
  done_ = code != SQLITE_ROW;
  TRY(check(sqlite3_db_handle(handle_.get()), code));
  return !done_;
}

// Rows are dropped, but each must be stepped over for the statement to complete, and an error may
// come at any step.
StoreStatus Statement::finish() {
  while (TRY(next())) {
  }
  return {};
}

bool Statement::is_null(int index) const {
  return sqlite3_column_type(handle_.get(), index) == SQLITE_NULL;
}

StoreResult<int64_t> Statement::integer(int index) const {
  TRY(expect_type(index, SQLITE_INTEGER));
  return sqlite3_column_int64(handle_.get(), index);
}

// An INTEGER is accepted and converted, so 2 reads as 2.0. Beyond 2^53 a double cannot hold every
// integer exactly.
StoreResult<double> Statement::real(int index) const {
  if (sqlite3_column_type(handle_.get(), index) != SQLITE_INTEGER) {
    TRY(expect_type(index, SQLITE_FLOAT));
  }
  return sqlite3_column_double(handle_.get(), index);
}

StoreResult<std::string_view> Statement::text(int index) const {
  TRY(expect_type(index, SQLITE_TEXT));
  // The text is fetched before its size, because fetching may change the encoding and with it the
  // byte count.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(handle_.get(), index));
  const std::string_view text(data,
                              static_cast<size_t>(sqlite3_column_bytes(handle_.get(), index)));
  if (require_utf8_ && !is_valid_utf8(text)) {
    return fail(column_error(index, "the text is not UTF-8"));
  }
  return text;
}

StoreResult<ByteView> Statement::blob(int index) const {
  TRY(expect_type(index, SQLITE_BLOB));
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(handle_.get(), index));
  return ByteView(data, static_cast<size_t>(sqlite3_column_bytes(handle_.get(), index)));
}

// A text is copied and outlives the row, while a blob still points into SQLite's memory and must
// be used before the next step.
Parameter Statement::value(int index) const {
  sqlite3_stmt* statement = handle_.get();
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(statement, index);
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, index);
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                         static_cast<size_t>(sqlite3_column_bytes(statement, index)));
    case SQLITE_BLOB:
      return ByteView(static_cast<const uint8_t*>(sqlite3_column_blob(statement, index)),
                      static_cast<size_t>(sqlite3_column_bytes(statement, index)));
    default:
      return std::monostate();
  }
}

StoreStatus Statement::expect_type(int index, int type) const {
  const int found = sqlite3_column_type(handle_.get(), index);
  if (found != type) {
    return fail(column_error(
        index, fmt::format("expected {}, found {}", type_name(type), type_name(found))));
  }
  return {};
}

// SQLite gives no name for an index past the last column, so "missing" stands in for it.
std::string Statement::column_error(int index, std::string_view problem) const {
  const char* name = sqlite3_column_name(handle_.get(), index);
  return fmt::format("cannot read column {} ({}): {}", index, name != nullptr ? name : "missing",
                     problem);
}

}  // namespace corvane::storage::sqlite
