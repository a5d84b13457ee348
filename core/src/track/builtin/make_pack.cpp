// A step of the build: turns the game data into the packs that come with the program. Each is valid
// without its data, and then has no tracks:
//   gt7:   a folder with the GT7 circuit catalogue
//   world: a folder of circuit files, each named after its circuit (Spa.csv)

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/json.h"
#include "track/pack/builder.h"
#include "track/pack/file.h"
#include "track/world/circuit_file.h"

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

Status make_gt7_pack(const Path& folder, const Path& output) {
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

Status make_world_pack(const Path& folder, std::string built, const Path& output) {
  const WorldPack pack = TRY(world_pack_of_folder(folder, std::move(built)));
  return write_file(output, as_text(TRY(compress_pack(json::write(pack)))));
}

Status make_pack(std::span<char*> arguments) {
  const std::string_view kind = arguments.empty() ? "" : arguments[0];
  if (kind == "gt7" && arguments.size() == 3) {
    return make_gt7_pack(arguments[1], arguments[2]);
  }
  if (kind == "world" && arguments.size() == 4) {
    return make_world_pack(arguments[1], arguments[2], arguments[3]);
  }
  return fail(
      "usage: make-builtin-pack gt7 CATALOGUE_FOLDER OUTPUT\n"
      "       make-builtin-pack world CIRCUITS_FOLDER BUILT OUTPUT");
}

}  // namespace
}  // namespace corvane::track

int main(int argc, char** argv) {
  const corvane::Status made =
      corvane::track::make_pack(std::span(argv, static_cast<size_t>(argc)).subspan(1));
  if (!made) {
    fmt::print(stderr, "make-builtin-pack: {}\n", made.error());
  }
  return made ? 0 : 1;
}
