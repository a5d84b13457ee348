#pragma once

#include <sqlite3.h>

#include "storage/damage.h"
#include "storage/sqlite/error.h"

// Private to this folder, which alone includes SQLite.
namespace corvane::storage::sqlite {

// Turns the result code of the latest call on `database` into a result.
inline StoreStatus check(sqlite3* database, int code) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
    return {};
  }
  const int extended_code = sqlite3_extended_errcode(database);
  const int primary_code = extended_code & 0xff;
  if (primary_code == SQLITE_CORRUPT || primary_code == SQLITE_NOTADB) {
    const char* file = sqlite3_db_filename(database, "main");
    note_damage(file ? file : "");
  }
  return tl::unexpected(StoreError(sqlite3_errmsg(database), extended_code));
}

}  // namespace corvane::storage::sqlite
