// A step of the build: turns a folder with the GT7 circuit catalogue into the pack that the program
// carries. Without the catalogue the pack is valid but has no tracks.

#include <algorithm>
#include <cstdio>
#include <span>

#include "base/file.h"
#include "base/json.h"
#include "track/pack/builder.h"

namespace corvane::track {
namespace {

// Null for a document that is not there.
Result<json::Value> read_document(const Path& file) {
  if (!is_file(file)) {
    return json::Value();
  }
  Result<json::Value> document = json::parse(TRY(read_file(file)));
  if (!document) {
    return fail("{}: {}", file.string(), document.error());
  }
  return document;
}

// The day of the newest survey rather than today, so that the same data gives the same program.
std::string newest_survey_date(const Catalogue& catalogue) {
  std::string newest;
  for (const auto& [file, bundle] : catalogue.bundles) {
    newest = std::max(newest, bundle.updated_at);
  }
  return newest.substr(0, newest.find('T'));
}

Status make_pack(const Path& folder, const Path& output) {
  const json::Value index = TRY(read_document(folder / "index.json"));
  const json::Value signatures = TRY(read_document(folder / "signatures.json"));
  json::Value bundles;
  for (const PackConfiguration& configuration : read_configurations(index)) {
    const std::string& file = configuration.bundle_file;
    if (is_bundle_path(file) && is_file(folder / file)) {
      bundles.set(file, TRY(read_document(folder / file)));
    }
  }
  const Catalogue catalogue = read_catalogue({index, signatures, bundles});
  const TrackPack pack = build_pack(catalogue, {}, newest_survey_date(catalogue));
  return write_file(output, as_text(TRY(encode_track_pack(pack))));
}

}  // namespace
}  // namespace corvane::track

int main(int argc, char** argv) {
  const std::span arguments(argv, static_cast<size_t>(argc));
  if (arguments.size() != 3) {
    fmt::print(stderr, "usage: make-builtin-pack CATALOGUE_FOLDER OUTPUT\n");
    return 2;
  }
  const corvane::Status made = corvane::track::make_pack(arguments[1], arguments[2]);
  if (!made) {
    fmt::print(stderr, "make-builtin-pack: {}\n", made.error());
  }
  return made ? 0 : 1;
}
