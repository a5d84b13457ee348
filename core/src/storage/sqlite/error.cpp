/*
 * Judges a failure by its primary code, the low byte, but needs the extended code to spot a
 * trigger's veto.
 */
#include "storage/sqlite/error.h"

#include <sqlite3.h>

namespace corvane::storage {

bool StoreError::is_permanent() const {
  const int primary_code = sqlite_code & 0xff;
  return primary_code == SQLITE_MISMATCH ||
         (primary_code == SQLITE_CONSTRAINT && sqlite_code != SQLITE_CONSTRAINT_TRIGGER);
}

}  // namespace corvane::storage
