#include <benchmark/benchmark.h>

#include "analysis/trace_blob.h"
#include "appdata/layout.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "seeded_store.h"
#include "storage/history.h"
#include "storage/laps.h"
#include "storage/live_session.h"
#include "storage/sample_blob.h"

namespace corvane::storage {
namespace {

using bench::SeededStore;
using testing::must;

// Like every request, each of these opens its own connection and so starts with an empty cache,
// beside the connection that the engine's storage thread holds for its whole life. Alone, each
// close would fold the write-ahead log into the store and delete it, and the next opening would
// make it and its shared memory again.
void time_request(benchmark::State& state, auto request) {
  const SeededStore& seed = SeededStore::of(static_cast<int>(state.range(0)));
  const Store storage_thread = seed.open();
  for (auto _ : state) {
    Store store = seed.open();
    benchmark::DoNotOptimize(request(store));
  }
}

// Goal: within 2 ms. A request's opening and closing of the store, the version check included;
// the storage thread's first opening, which makes the log's files, is not measured.
void storage_open(benchmark::State& state) {
  time_request(state, [](Store&) { return 0; });
}
BENCHMARK(storage_open)->Apply(bench::at_every_history_size);

// Goal: within 20 ms, as for the next two. About 1.5 % of the sessions match: Monza in ACC.
void storage_history_page(benchmark::State& state) {
  const SessionQuery query{.filters = {.search = "monza", .game_id = games::GameId::acc}};
  time_request(state, [&](Store& store) { return must(history::query_sessions(store, query)); });
}
BENCHMARK(storage_history_page)->Apply(bench::at_every_history_size);

void storage_session_laps(benchmark::State& state) {
  time_request(
      state, [](Store& store) { return must(list_lap_summaries(store, bench::measured_session)); });
}
BENCHMARK(storage_session_laps)->Apply(bench::at_every_history_size);

void storage_lap_trace(benchmark::State& state) {
  const analysis::LapPick pick{.session_id = std::string(bench::measured_session), .lap = 10};
  time_request(state, [&](Store& store) { return must(load_lap_trace(store, pick)).value(); });
}
BENCHMARK(storage_lap_trace)->Apply(bench::at_every_history_size);

// Goal: within 30 ms, on the storage thread's lasting connection and synced to the disk. Into a
// copy of the store of 10,000 laps, which the kept one must not become.
void storage_store_lap(benchmark::State& state) {
  const testing::TempFolder copy;
  {
    Store kept = SeededStore::of(500).open();
    must(kept.execute("VACUUM INTO ?1", (copy / appdata::database_file).string()));
  }
  Store store = must(open_in_data_dir(copy.path()));
  must(ensure_session_row(store, "live"));
  for (auto _ : state) {
    bench::add_driven_lap(store, "live", 1);
  }
  state.counters["lap_s"] = bench::driven_lap().summary.time_ms / 1000;
}
BENCHMARK(storage_store_lap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of storing a lap.
void storage_compress_lap(benchmark::State& state) {
  const session::LapRecord& lap = bench::driven_lap();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes =
        encode_lap_samples(*lap.samples).size() + analysis::encode_trace_blob(*lap.trace).size();
  }
  state.counters["blob_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(storage_compress_lap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane::storage
