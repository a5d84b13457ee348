#pragma once

#include <string_view>

#include <benchmark/benchmark.h>

#include "base/file.h"
#include "session/lap_record.h"
#include "storage/store.h"

namespace corvane::bench {

inline constexpr int laps_per_session = 20;

// The sizes of driving history that the store's benchmarks are measured at: 1,000, 100,000 and
// 1,000,000 laps.
inline constexpr int history_sizes[] = {50, 5000, 50000};

// Up to this many sessions a seeded store keeps every lap whole, about 300 KB each; larger ones
// cut their copies short, as whole they would fill 30 GB at 100,000 laps and 300 GB at a million.
inline constexpr int whole_laps_up_to = 50;

// Runs a benchmark once at each size, by the wall clock, and reports the median of three runs.
void at_every_history_size(benchmark::internal::Benchmark* benchmark);

// The session whose blobs are whole, and the one of a six-hour race, 384 laps long.
inline constexpr std::string_view measured_session = "measured";
inline constexpr std::string_view six_hour_session = "six-hours";
inline constexpr int six_hour_laps = 384;

// 1 December 2026, UTC.
inline constexpr int64_t history_newest_start_ms = 1'796'083'200'000;

// The flying lap of a demo race.
const session::LapRecord& driven_lap();

// A data folder of `sessions` sessions of 20 laps: the measured session, started when it was
// seeded, and before it the driver's history of "driver_history.h", from `history_newest_start_ms`
// back over four years. The other sessions' laps are copies of the measured session's: whole up to
// `whole_laps_up_to` sessions, so that what depends on the laps' size is measured on them; in a
// larger store cut to about a page each, which saves writing tens and hundreds of gigabytes. The
// driver's own sessions keep recordings, whose sizes only are stored.
// Each size is seeded once and kept beside the programs (build/bench-stores/), as the largest takes
// a while; a folder seeded by another schema or another seed is seeded again. Benchmarks only read
// it, apart from the development bridge's own files (its lock, settings and logs) beside the store
// when a benchmark asks through the bridge's socket.
class SeededStore {
 public:
  static const SeededStore& of(int sessions);

  const Path& data_dir() const { return data_dir_; }
  storage::Store open() const;

 private:
  explicit SeededStore(Path data_dir) : data_dir_(std::move(data_dir)) {}

  Path data_dir_;
};

// A data folder that holds only the six-hour session, every lap whole. Seeded and kept like the
// others.
const Path& six_hour_data_dir();

// Stores the driven lap as lap `number` of the session, with a new id.
void add_driven_lap(storage::Store& store, std::string_view session_id, int number);

}  // namespace corvane::bench
