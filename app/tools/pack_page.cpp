// corvane-pack-page BLOB FOLDER...
// Packs the files of the folders, laid over each other, into the blob that the program embeds.

#include <cstdio>

#include "assets/pack.h"
#include "base/file.h"

namespace corvane {
namespace {

Status pack(const Path& blob, std::span<char* const> folders) {
  std::map<std::string, std::string> files;
  for (const Path folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        files["/" / entry.path().lexically_relative(folder)] = TRY(read_file(entry.path()));
      }
    }
  }
  return write_file(blob, as_text(assets::pack_assets(files)));
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  const corvane::Status status = argc < 3 ? corvane::fail("usage: corvane-pack-page BLOB FOLDER...")
                                          : corvane::pack(argv[1], {argv + 2, argv + argc});
  if (!status) {
    fmt::print(stderr, "{}\n", status.error());
  }
  return status ? 0 : 1;
}
