#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "base/file.h"
#include "engine/storage/journal.h"

namespace {

using namespace corvane;

// A folder of this process's own, emptied before each input: reading a damaged journal moves it
// aside and writes what it still holds anew.
const Path& folder() {
  static const Path made = [] {
    std::string name = (std::filesystem::temp_directory_path() / "journal-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      std::abort();
    }
    return Path(name);
  }();
  return made;
}

void load(ByteView content) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
  const Path store = folder() / "gt7.db";
  if (!write_file(folder() / "gt7.pending.json", as_text(content))) {
    std::abort();
  }
  engine::Journal journal(store);
  std::ignore = journal.load();
}

}  // namespace

// The input is taken for a whole file, and for the records after the journal's mark, so that the
// fuzzer need not find the mark.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  load(input);
  Bytes marked;
  append(marked, as_bytes(engine::Journal::magic));
  append(marked, input);
  load(marked);
  return 0;
}
