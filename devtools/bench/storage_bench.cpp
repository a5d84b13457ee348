#include <benchmark/benchmark.h>

#include "analysis/trace_blob.h"
#include "base/clock.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/uuid.h"
#include "games/demo/game_demo.h"
#include "session/pipeline.h"
#include "storage/history.h"
#include "storage/laps.h"
#include "storage/live_session.h"
#include "storage/sample_blob.h"

namespace corvane::storage {
namespace {

using testing::must;

constexpr int session_count = 1000;
constexpr int laps_per_session = 20;
constexpr const char* measured_session = "measured";

// The flying lap of a demo race.
session::LapRecord drive_lap() {
  constexpr double step_s = 1.0 / 60;
  games::GameDemo demo(games::GameId::acc);
  derived::DerivedState derived;
  auto live = session::new_session({}, {});
  auto frame = normalized::empty_frame();
  for (double clock_ms = 0; live.laps.size() < 2; clock_ms += 1000 * step_s) {
    session::pipeline_step(derived, live, frame, demo.next_sample(), {}, {}, step_s, clock_ms);
  }
  return live.laps.back();
}

// 1,000 sessions of 20 laps. Only one session's blobs are whole; the rest are cut to 4 KiB, which
// still gives every lap a page of its own and saves writing gigabytes for each run.
struct SeededStore {
  SeededStore() {
    Store store = open();
    must(store.execute_batch("PRAGMA synchronous = OFF"));
    must(upsert_session(store, measured_session, {0, "Ferrari 296", "ACC", "Monza"}));
    for (int number = 1; number <= laps_per_session; ++number) {
      add_lap(store, measured_session, number);
    }
    must(store.execute(R"sql(
        WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
        INSERT INTO sessions (id, started_ms, car_name, track_name, context, status)
        SELECT hex(randomblob(18)), started_ms - i * 86400000, car_name, track_name, context,
               'closed'
        FROM n, sessions)sql",
                       session_count - 1));
    must(store.execute(R"sql(
        WITH lap AS MATERIALIZED (
          SELECT lap_id, lap, time_ms, valid, data, substr(samples, 1, 4096),
                 substr(trace, 1, 4096), analysis
          FROM stored_laps)
        INSERT INTO stored_laps SELECT id, lap.* FROM sessions CROSS JOIN lap WHERE id <> ?1)sql",
                       measured_session));
    must(store.execute_batch("PRAGMA synchronous = FULL; PRAGMA wal_checkpoint(TRUNCATE)"));
  }

  Store open() const { return must(open_in_data_dir(folder.path())); }

  void add_lap(Store& store, std::string_view session_id, int number) const {
    session::LapSummary summary = lap.summary;
    summary.lap_id = new_uuid();
    summary.number = number;
    must(store_lap(store, session_id, summary, now_ms(),
                   {lap.samples, &*lap.trace, &*lap.analysis}));
  }

  testing::TempFolder folder;
  session::LapRecord lap = drive_lap();
};

const SeededStore& seeded() {
  static const SeededStore store;
  return store;
}

// Like every request, each of these opens its own connection and so starts with an empty cache.
void time_request(benchmark::State& state, auto request) {
  const SeededStore& seed = seeded();
  for (auto _ : state) {
    Store store = seed.open();
    benchmark::DoNotOptimize(request(store));
  }
}

// Goal: within 2 ms.
void storage_open(benchmark::State& state) {
  time_request(state, [](Store&) { return 0; });
}
BENCHMARK(storage_open)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: within 20 ms, as for the next two. Every session matches the filters.
void storage_history_page(benchmark::State& state) {
  const SessionQuery query{.filters = {.search = "monza", .game_id = games::GameId::acc},
                           .offset = session_count / 2};
  time_request(state, [&](Store& store) { return must(history::query_sessions(store, query)); });
}
BENCHMARK(storage_history_page)->Unit(benchmark::kMillisecond)->UseRealTime();

void storage_session_laps(benchmark::State& state) {
  time_request(state,
               [](Store& store) { return must(list_lap_summaries(store, measured_session)); });
}
BENCHMARK(storage_session_laps)->Unit(benchmark::kMillisecond)->UseRealTime();

void storage_lap_trace(benchmark::State& state) {
  const analysis::LapPick pick{.session_id = measured_session, .lap = 10};
  time_request(state, [&](Store& store) { return must(load_lap_trace(store, pick)).value(); });
}
BENCHMARK(storage_lap_trace)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: within 30 ms, on the storage thread's lasting connection and synced to the disk.
void storage_store_lap(benchmark::State& state) {
  const SeededStore& seed = seeded();
  Store store = seed.open();
  must(ensure_session_row(store, "live"));
  for (auto _ : state) {
    seed.add_lap(store, "live", 1);
  }
  state.counters["lap_s"] = seed.lap.summary.time_ms / 1000;
}
BENCHMARK(storage_store_lap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of storing a lap.
void storage_compress_lap(benchmark::State& state) {
  const session::LapRecord& lap = seeded().lap;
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
