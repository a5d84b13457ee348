#include <benchmark/benchmark.h>

#include "appdata/layout.h"
#include "base/json.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "bridge/dispatch.h"
#include "track/detection.h"
#include "track/map.h"
#include "track/pack/file.h"
#include "track/pack/registry.h"
#include "track/world/circuit_file.h"

namespace corvane::track {
namespace {

constexpr size_t learned_tracks = 50;
constexpr std::string_view spa_id = "gt7:3c4be1";

// Null, and the benchmark is skipped, in a build without the game data.
const PackCircuit* spa_or_skip(benchmark::State& state) {
  const PackCircuit* spa = load_game_pack("gt7", std::nullopt)->circuit(spa_id);
  if (spa == nullptr) {
    state.SkipWithError("the built-in pack has no tracks");
  }
  return spa;
}

TrackRecord learned_from(const PackCircuit& circuit) {
  return learned_track_record(circuit.id, circuit.name,
                              resample_points(circuit.line.points, 2, 30, 0.6), {}, 0, 0);
}

// Tarmac across the whole width and a kerb on both sides: more than any driver leaves behind.
std::string well_driven_surface(const PackCircuit& circuit) {
  const std::vector<Point> centre = resample_evenly(circuit.line.points, true, 1);
  const std::vector<Point> normals = line_normals(centre, true);
  SurfaceMap surface;
  for (size_t i = 0; i < centre.size(); ++i) {
    for (int offset_m = -6; offset_m <= 6; ++offset_m) {
      surface_map_mark(surface, centre[i] + normals[i] * offset_m,
                       std::abs(offset_m) == 6 ? kerb_bit : tarmac_bit);
    }
  }
  return surface_map_to_base64(surface);
}

// As many circuits as a refresh installs, all of a length that makes the fit search them, in the
// data folder's pack file, where the request finds them beside the ones that come with the program.
void install_hardest_world_pack(const Path& data_dir) {
  WorldPack pack;
  const std::string text = read_file(testing::game_data("tracks/world/Spa.csv")).value_or("");
  if (const auto spa = world_track_for_key("Spa", text)) {
    pack.tracks.assign(25, *spa);
    // Beside the program's own Spa, which the first of them replaces.
    for (size_t i = 1; i < pack.tracks.size(); ++i) {
      pack.tracks[i].id += fmt::format("-{}", i);
    }
  }
  const Bytes compressed = testing::must(compress_pack(json::write(pack)));
  testing::must(write_pack_file(pack_file_path(data_dir, "world"), compressed));
  clear_world_cache();
}

// What the page sends of a lap: 400 points along it.
json::Value driven_path(const PackCircuit& circuit) {
  const std::string path = json::write(line_stations(circuit.line, 400));
  return testing::must(json::parse(fmt::format(R"({{"path": {}}})", path)));
}

// Goal: 50 µs a call, against the whole built-in pack and 50 learned tracks.
void track_detection(benchmark::State& state) {
  const PackCircuit* spa = spa_or_skip(state);
  if (spa == nullptr) {
    return;
  }
  const auto pack = load_game_pack("gt7", std::nullopt);
  std::vector<DetectionCandidate> candidates;
  for (const PackCircuit& circuit : pack->circuits) {
    candidates.push_back({.id = circuit.id, .line = circuit.line});
  }
  for (size_t i = 0; i < learned_tracks; ++i) {
    const PackCircuit& circuit = pack->circuits[i % pack->circuits.size()];
    candidates.push_back(
        {.id = circuit.id, .line = line_from_points(learned_from(circuit).points)});
  }
  size_t step = 0;
  for (auto _ : state) {
    const Point position = spa->line.points[step++ % spa->line.points.size()];
    benchmark::DoNotOptimize(detect_track(candidates, position, std::nullopt));
    // A detection would end the later calls early.
    for (DetectionCandidate& candidate : candidates) {
      candidate.hits = 0;
    }
  }
}
BENCHMARK(track_detection)->Unit(benchmark::kMicrosecond);

// Goal: 30 ms, from reading a library of 50 tracks to the JSON of the reply.
void track_map_request(benchmark::State& state) {
  const PackCircuit* spa = spa_or_skip(state);
  if (spa == nullptr) {
    return;
  }
  const auto pack = load_game_pack("gt7", std::nullopt);
  const testing::TempFolder data_dir;
  TrackLibrary stored = load_library(appdata::tracks_dir(data_dir.path(), games::GameId::gt7));
  for (size_t i = 1; i < learned_tracks; ++i) {
    save_library_track(stored, learned_from(pack->circuits[i % pack->circuits.size()]));
  }
  TrackRecord driven = learned_from(*spa);
  driven.surface = well_driven_surface(*spa);
  save_library_track(stored, driven);
  // Links the records to the pack and writes them back, as the first request would.
  attach_pack_to_library(stored, pack);
  install_hardest_world_pack(data_dir.path());

  const json::Value params = driven_path(*spa);
  size_t reply_bytes = 0;
  for (auto _ : state) {
    reply_bytes = testing::must(bridge::dispatch("track_map", params, data_dir.path(), {}).value())
                      .text.size();
  }
  state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
}
BENCHMARK(track_map_request)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane::track
