#include "seeded_store.h"

#include <limits>
#include <map>
#include <memory>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/testing/results.h"
#include "base/uuid.h"
#include "driver_history.h"
#include "games/demo/game_demo.h"
#include "session/pipeline.h"
#include "storage/live_session.h"
#include "storage/schema.h"

namespace corvane::bench {
namespace {

using testing::must;

// Raised whenever what is seeded changes, so that a kept folder is seeded again.
constexpr int seed_version = 4;

Path kept_stores_folder() {
  const Path program = fs::read_symlink("/proc/self/exe");
  return program.parent_path().parent_path() / "bench-stores" /
         fmt::format("schema-{}-seed-{}", storage::schema_version, seed_version);
}

// Seeds a folder beside `folder` and renames it into place, so that a run cut short leaves
// nothing that looks seeded.
Path kept(std::string_view name, void (*seed)(const Path& data_dir, int sessions), int sessions) {
  const Path folder = kept_stores_folder() / name;
  if (fs::exists(folder)) {
    return folder;
  }
  const Path staging = Path(folder).concat(".seeding");
  fs::remove_all(staging);
  fs::create_directories(staging);
  seed(staging, sessions);
  fs::rename(staging, folder);
  return folder;
}

storage::Store open_for_seeding(const Path& data_dir) {
  storage::Store store = must(storage::open_in_data_dir(data_dir));
  must(store.execute_batch("PRAGMA synchronous = OFF"));
  return store;
}

void finish_seeding(storage::Store& store) {
  must(store.execute_batch("PRAGMA synchronous = FULL; PRAGMA wal_checkpoint(TRUNCATE)"));
}

void seed_history(const Path& data_dir, int sessions) {
  storage::Store store = open_for_seeding(data_dir);
  must(storage::upsert_session(store, measured_session, {0, "Ferrari 296", "ACC", "Monza"}));
  for (int number = 1; number <= laps_per_session; ++number) {
    add_driven_lap(store, measured_session, number);
  }
  // Ended, as the program leaves a session that it has stored, so that the program's start on the
  // folder finds nothing to mark as interrupted.
  must(store.execute(
      "UPDATE sessions SET status = 'closed', ended_ms = COALESCE(last_activity_ms, started_ms) "
      "WHERE id = ?1",
      measured_session));
  seed_driver_history(store, sessions - 1, history_newest_start_ms);
  // A lap cut short keeps a row of about a page, with samples and trace cut to 1.5 KiB and no
  // analysis, which it would need its trace for. A trace cut short no longer decodes, which its
  // count of points says.
  const bool whole = sessions <= whole_laps_up_to;
  const int kept_bytes = whole ? std::numeric_limits<int>::max() : 1536;
  must(store.execute(R"sql(
      WITH lap AS MATERIALIZED (
        SELECT lap_id, lap, time_ms, valid, data, substr(samples, 1, ?2), substr(trace, 1, ?2),
               CASE WHEN ?3 THEN analysis END,
               CASE WHEN length(trace) <= ?2 THEN trace_points ELSE 0 END
        FROM stored_laps)
      INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data, samples, trace,
                               analysis, trace_points)
      SELECT id, lap.* FROM sessions CROSS JOIN lap WHERE id <> ?1)sql",
                     measured_session, kept_bytes, whole));
  // The driver's own sessions keep the recording of their telemetry, of 30 to 60 MB.
  must(store.execute(R"sql(
      UPDATE sessions SET
        recording_path = 'recordings/' || id || '.rec',
        recording_bytes = 30000000 + rowid * 7919 % 30000000
      WHERE source = 'live' AND id <> ?1)sql",
                     measured_session));
  // The copies were written past the writers of laps, which count them on the session's row.
  must(store.execute(R"sql(
      UPDATE sessions SET
        lap_count = (SELECT COUNT(*) FROM stored_laps WHERE session_id = sessions.id),
        best_lap_ms = (SELECT MIN(time_ms) FROM stored_laps
                       WHERE session_id = sessions.id AND valid = 1)
      WHERE id <> ?1)sql",
                     measured_session));
  finish_seeding(store);
}

void seed_six_hours(const Path& data_dir, int laps) {
  storage::Store store = open_for_seeding(data_dir);
  must(storage::upsert_session(store, six_hour_session, {0, "Ferrari 296", "ACC", "Monza"}));
  for (int number = 1; number <= laps; ++number) {
    add_driven_lap(store, six_hour_session, number);
  }
  finish_seeding(store);
}

}  // namespace

void at_every_history_size(benchmark::internal::Benchmark* benchmark) {
  for (const int sessions : history_sizes) {
    benchmark->Arg(sessions);
  }
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
  benchmark->ReportAggregatesOnly();
}

const session::LapRecord& driven_lap() {
  static const session::LapRecord lap = [] {
    constexpr double step_s = 1.0 / 60;
    games::GameDemo demo(games::GameId::acc);
    derived::DerivedState derived;
    auto live = session::new_session({}, {});
    auto frame = normalized::empty_frame();
    for (double clock_ms = 0; live.laps.size() < 2; clock_ms += 1000 * step_s) {
      session::pipeline_step(derived, live, frame, demo.next_sample(), {}, {}, step_s, clock_ms);
    }
    return live.laps.back();
  }();
  return lap;
}

void add_driven_lap(storage::Store& store, std::string_view session_id, int number) {
  const session::LapRecord& lap = driven_lap();
  session::LapSummary summary = lap.summary;
  summary.lap_id = new_uuid();
  summary.number = number;
  must(storage::store_lap(store, session_id, summary, now_ms(),
                          {lap.samples, &*lap.trace, &*lap.analysis}));
}

const SeededStore& SeededStore::of(int sessions) {
  static std::map<int, std::unique_ptr<SeededStore>> stores;
  std::unique_ptr<SeededStore>& store = stores[sessions];
  if (!store) {
    const Path folder = kept(fmt::format("{}-sessions", sessions), seed_history, sessions);
    store.reset(new SeededStore(folder));
  }
  return *store;
}

storage::Store SeededStore::open() const {
  return must(storage::open_in_data_dir(data_dir_));
}

const Path& six_hour_data_dir() {
  static const Path folder = kept("six-hours", seed_six_hours, six_hour_laps);
  return folder;
}

}  // namespace corvane::bench
