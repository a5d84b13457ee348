/*
 * Carries a session file through reading, import into a store, export and reading again; a refusal
 * up to the import is no failure, one after it is.
 */
#include <cstdlib>

#include "base/bytes.h"
#include "share/export.h"
#include "share/import.h"
#include "share/session_file.h"
#include "storage/store.h"

// Whatever is imported must export again, as a file that reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string_view text = as_text({data, size});
  if (!share::read_session_file(text)) {
    return 0;
  }
  // A fresh store in memory, so no input sees another's sessions.
  storage::Store store = storage::open(":memory:").value();
  if (const auto imported = share::import_session(store, text)) {
    const auto exported = share::build_session_file(store, imported->session_id, "");
    if (!exported || !share::read_session_file(*exported)) {
      std::abort();
    }
  }
  return 0;
}
