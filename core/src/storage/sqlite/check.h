#pragma once

#include <sqlite3.h>

#include "storage/sqlite/error.h"

// Private to this folder, which alone includes SQLite.
namespace corvane::storage::sqlite {

// Turns the result code of the latest call on `database` into a result.
inline StoreStatus check(sqlite3* database, int code) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
    return {};
  }
  return tl::unexpected(StoreError(sqlite3_errmsg(database), sqlite3_extended_errcode(database)));
}

}  // namespace corvane::storage::sqlite
