#include <cstdlib>

#include <unistd.h>

#include "backup/archive/entry_readers.h"
#include "backup/archive/validation.h"
#include "base/file.h"

namespace corvane::backup {
namespace {

// The validation reads a file, so each input is written to one of this process's own.
const Path& input_path() {
  static const Path path =
      fs::temp_directory_path() / ("backup-archive-fuzz-" + std::to_string(::getpid()) + ".zip");
  return path;
}

// An archive that passed must hold exactly what its manifest promises.
void try_archive(ByteView bytes) {
  if (!write_file(input_path(), as_text(bytes))) {
    std::abort();
  }
  auto archive = open_archive(input_path());
  if (!archive) {
    return;
  }
  for (const auto& [path, entry] : archive->inventory) {
    const auto index = archive->zip.find(path);
    if (!index || !hash_entry(archive->zip, *index, entry.size)) {
      std::abort();
    }
  }
}

}  // namespace
}  // namespace corvane::backup

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::backup::try_archive({data, size});
  return 0;
}
