#pragma once

#include <string>
#include <utility>

#include "base/result.h"

namespace corvane::storage {

// Why an operation on the store failed. It converts to and from its text, so that TRY() carries
// errors between a `StoreResult` and a plain `Result`.
struct StoreError {
  StoreError(std::string message, int sqlite_code = 0)
      : message(std::move(message)), sqlite_code(sqlite_code) {}

  operator std::string() const { return message; }

  // Whether trying the same write again is pointless, because SQLite refused the data itself. A
  // busy, full or read-only store, an I/O error and a trigger's veto may all pass.
  bool is_permanent() const;

  std::string message;
  int sqlite_code;  // The extended result code; 0 when SQLite did not report the failure.
};

template <typename T>
using StoreResult = Result<T, StoreError>;
using StoreStatus = StoreResult<void>;

// A request that the store refuses to run: bad arguments, or a file of a newer schema.
inline constexpr const char* invalid_query = "Query is not read-only";

// A query that had to find a row found none.
inline constexpr const char* no_rows = "Query returned no rows";

}  // namespace corvane::storage
