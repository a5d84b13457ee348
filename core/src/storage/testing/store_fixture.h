#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/lap_sample.h"
#include "analysis/trace.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "games/context.h"
#include "session/lap_summary.h"
#include "storage/live_session.h"
#include "storage/sessions.h"
#include "storage/store.h"

namespace corvane::testing {

// An ACC race at Monza, as the game reports it.
games::SessionContext monza_race();

// A valid, officially timed lap with the id "lap<number>".
session::LapSummary clean_lap(int32_t number, double time_ms);

// Evenly spaced points from 0 to `end_ms` at a steady 50 m/s, with that lap distance and no other
// channel.
analysis::LapTrace steady_trace(double end_ms, size_t points);

// A sample every 50 ms at a steady 50 m/s.
std::vector<analysis::LapSample> steady_samples(size_t count);

// Every stored session, newest first, read back from the list that the page is given.
std::vector<storage::StoredSession> listed_sessions(storage::Store& store);

// Keeps `folder` from being written by this process while it lives, as a read-only mount or
// missing permissions would: as root, whom permissions do not stop, by a read-only bind mount in a
// mount namespace of the test's own, otherwise by taking every write permission away.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(Path folder);
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  ~ReadOnlyFolder();

  // False when neither could be done; the test then skips.
  bool made() const { return made_; }

 private:
  Path folder_;
  bool mounted_ = false;
  bool made_ = false;
};

// A test with a new store in a folder of its own.
class StoreTest : public ::testing::Test {
 protected:
  // A closed session of the user's own.
  void add_session(std::string_view id, int64_t started_ms = 1000,
                   const games::SessionContext& context = monza_race());

  void add_lap(std::string_view session_id, const session::LapSummary& lap,
               const storage::LapTelemetry& telemetry = {});

  // A clean lap as long as its trace, stored with that trace, its analysis and some samples.
  void add_analysed_lap(std::string_view session_id, int32_t number,
                        const analysis::LapTrace& trace);

  void run(const char* sql) { must(store.execute_batch(sql)); }
  int64_t count(std::string_view table);
  std::vector<std::string> texts(std::string_view sql) {
    return must(store.values<std::string>(sql));
  }

  TempFolder folder;
  storage::Store store = must(storage::open_in_data_dir(folder.path()));
};

}  // namespace corvane::testing
