/*
 * Tries the text as three things in turn: a track file, a finished track pack, and source
 * documents to build a pack from. What the first and the last produce must survive being written
 * and read back; a text refused at the start is passed over.
 */
#include <cstdlib>

#include "base/json.h"
#include "track/map.h"
#include "track/pack/builder.h"
#include "track/pack/circuit.h"

namespace corvane::track {
namespace {

// A track that was accepted must load again, and be drawn without harm.
void try_as_track_file(std::string_view text) {
  TrackLibrary library;
  if (const auto record = import_track_file(library, text, "id")) {
    // The record must come back equal, not merely parse.
    if (parse_track_record(serialize_track_record(*record)).value() != *record ||
        !validate_track_record(*record)) {
      std::abort();
    }
    build_track_map(library, line_from_points(record->points), nullptr);
  }
}

void try_as_pack(std::string_view text) {
  if (const auto pack = parse_track_pack(text)) {
    const TrackLibrary library{.pack = std::make_shared<LoadedPack>(build_loaded_pack(*pack))};
    for (const PackCircuit& circuit : library.pack->circuits) {
      build_track_map(library, circuit.line, nullptr);
    }
  }
}

// Whatever a catalogue holds, the pack built from it must be readable.
void try_as_catalogue(std::string_view text) {
  if (const auto document = json::parse(text)) {
    // The one document fills all three places of the catalogue's input, so a single text reaches
    // each of them.
    const Catalogue catalogue = read_catalogue({*document, *document, *document});
    if (!parse_track_pack(json::write(build_pack(catalogue, {}, "")))) {
      std::abort();
    }
  }
}

}  // namespace
}  // namespace corvane::track

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = corvane::as_text({data, size});
  corvane::track::try_as_track_file(text);
  corvane::track::try_as_pack(text);
  corvane::track::try_as_catalogue(text);
  return 0;
}
