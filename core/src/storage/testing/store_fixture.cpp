/*
 * Supplies the storage tests with sessions, laps and telemetry whose numbers can be worked out by
 * hand, and with a folder that refuses writes. The `StoreTest` helpers write through the storage
 * functions themselves, so rows and whatever is derived from them come about as in the program.
 * Traces and samples share one speed and therefore agree on the distance at a given time.
 */
#include "storage/testing/store_fixture.h"

#include <fmt/format.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "analysis/analyze_lap.h"
#include "base/clock.h"
#include "base/json.h"

namespace corvane::testing {
namespace {

constexpr float metres_per_ms = 0.05F;

}  // namespace

games::SessionContext monza_race() {
  auto context = games::context_keys(games::GameId::acc, 0, "Ferrari 296", "Monza");
  context.session_type = games::SessionType::race;
  return context;
}

// Goes through JSON text and back, so tests compare what a reader of the list receives and not the
// rows.
std::vector<storage::StoredSession> listed_sessions(storage::Store& store) {
  json::Writer writer;
  writer.write_records_by_name();
  must(storage::write_sessions(store, writer));
  return must(json::read<std::vector<storage::StoredSession>>(writer.take()));
}

session::LapSummary clean_lap(int32_t number, double time_ms) {
  session::LapSummary lap;
  lap.lap_id = fmt::format("lap{}", number);
  lap.number = number;
  lap.time_ms = time_ms;
  lap.valid = true;
  lap.estimated = false;
  return lap;
}

// Needs at least two points, since a single one would divide zero by zero. With 90000 ms and 1801
// points, point 1 is at 50 ms and 2.5 m, the last at 90000 ms and 4500 m.
analysis::LapTrace steady_trace(double end_ms, size_t points) {
  analysis::LapTrace trace{.channels = {{.name = std::string(analysis::lap_distance_channel)}}};
  for (size_t i = 0; i < points; ++i) {
    const auto time =
        static_cast<float>(end_ms * static_cast<double>(i) / static_cast<double>(points - 1));
    trace.time.push_back(time);
    trace.channels.front().values.push_back(time * metres_per_ms);
  }
  return trace;
}

std::vector<analysis::LapSample> steady_samples(size_t count) {
  std::vector<analysis::LapSample> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i].elapsed_ms = static_cast<float>(i * 50);
    samples[i].distance_m = samples[i].elapsed_ms * metres_per_ms;
    samples[i].speed = 1000 * metres_per_ms;
  }
  return samples;
}

void StoreTest::add_session(std::string_view id, int64_t started_ms,
                            const games::SessionContext& context) {
  must(storage::upsert_session(store, id, {.car_name = "Ferrari 296", .track_name = "Monza"}));
  must(storage::update_session_context(store, id, context));
  must(storage::close_session(store, id));
  // Set last and directly, so that the start is the one the test chose. The names above stay
  // Ferrari and Monza whatever `context` says.
  must(store.execute("UPDATE sessions SET started_ms = ?2 WHERE id = ?1", id, started_ms));
}

void StoreTest::add_lap(std::string_view session_id, const session::LapSummary& lap,
                        const storage::LapTelemetry& telemetry) {
  must(storage::store_lap(store, session_id, lap, now_ms(), telemetry));
}

void StoreTest::add_analysed_lap(std::string_view session_id, int32_t number,
                                 const analysis::LapTrace& trace) {
  // The trace must not be empty, as its last time becomes the lap time.
  session::LapSummary lap = clean_lap(number, trace.time.back());
  lap.has_samples = true;
  lap.has_trace = true;
  const auto samples = steady_samples(40);
  const auto analysis =
      analysis::analyze_lap(trace, static_cast<uint32_t>(number), true, lap.time_ms, std::nullopt);
  add_lap(session_id, lap, {.samples = samples, .trace = &trace, .analysis = &analysis});
}

int64_t StoreTest::count(std::string_view table) {
  // The text goes into the statement as it is, so a caller can add a condition: "stored_laps WHERE
  // trace_points = 1801".
  return must(store.value<int64_t>(fmt::format("SELECT COUNT(*) FROM {}", table)));
}

constexpr fs::perms every_write =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

ReadOnlyFolder::ReadOnlyFolder(Path folder) : folder_(std::move(folder)) {
  if (::geteuid() == 0) {
    // The mounts are made private first, or the new one could spread to the parent namespace. The
    // folder is then bound onto itself, because only a mount point can be remounted.
    mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    // A separate step, as Linux ignores the read-only flag on the first bind.
    made_ = mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                nullptr) == 0;
    return;
  }
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder_, error)) {
    fs::permissions(entry.path(), every_write, fs::perm_options::remove, error);
  }
  fs::permissions(folder_, every_write, fs::perm_options::remove, error);
  made_ = !error;
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // Tests `mounted_` and not `made_`: a bind whose remount failed must be undone too. Detaching
  // works even while files in it are open.
  if (mounted_) {
    ::umount2(folder_.c_str(), MNT_DETACH);
    return;
  }
  std::error_code error;
  fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, error);
  for (const auto& entry : fs::recursive_directory_iterator(folder_, error)) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
  }
}

}  // namespace corvane::testing
