#include "storage/maintenance.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "appdata/layout.h"
#include "base/descriptor.h"
#include "logging/log.h"
#include "storage/sessions.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

constexpr logging::Target logger("corvane_core::storage");

// Only the recordings folder beside the store holds files that are ours to remove. A path from
// anywhere else, as a restored backup may bring, is left alone.
bool is_in_recordings_folder(const Store& store, const std::filesystem::path& recording) {
  std::error_code error;
  const auto folder = std::filesystem::weakly_canonical(
      store.file().parent_path() / appdata::recordings_folder, error);
  const auto parent = std::filesystem::weakly_canonical(recording.parent_path(), error);
  if (error || store.file().empty() || !recording.has_filename()) {
    return false;
  }
  const auto inside = parent.lexically_relative(folder);
  return !inside.empty() && *inside.begin() != "..";
}

void remove_recording(const Store& store, const std::string& path) {
  if (!is_in_recordings_folder(store, path)) {
    logger.warn("kept a session recording outside the recordings folder: {}", path);
  } else if (::unlink(path.c_str()) != 0) {
    logger.warn("could not remove session recording: {}", os_error_text());
  }
}

}  // namespace

StoreStatus delete_session(Store& store, std::string_view session_id) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  const std::optional<std::string> recording = TRY(find_recording_path(store, session_id));
  TRY(store.execute("DELETE FROM stored_laps WHERE session_id = ?1", session_id));
  TRY(store.execute("DELETE FROM sessions WHERE id = ?1", session_id));
  // One recording runs on through every session that starts while it is open.
  const bool recording_in_use = TRY(store.value<bool>(
      "SELECT EXISTS (SELECT 1 FROM sessions WHERE recording_path = ?1)", recording));
  TRY(transaction.commit());

  if (recording && !recording_in_use) {
    remove_recording(store, *recording);
  }
  return {};
}

StoreResult<size_t> apply_retention(Store& store, uint32_t days, RetentionClock clock) {
  if (days == 0) {
    return 0;
  }
  // A clock may have been set ahead since the last run: what was stored before this run is aged
  // against its own newest session rather than against a now it never saw.
  const std::optional<int64_t> newest_ms = TRY(store.value<std::optional<int64_t>>(
      "SELECT MAX(started_ms) FROM sessions WHERE source <> 'imported' AND started_ms < ?1",
      clock.program_started_ms));
  if (!newest_ms) {
    return 0;
  }
  const std::chrono::milliseconds age = std::chrono::days(days);
  // A damaged row may hold any start; the cutoff stops at the smallest time there is.
  const int64_t cutoff_ms = std::max(std::min(*newest_ms, clock.now_ms),
                                     std::numeric_limits<int64_t>::min() + age.count()) -
                            age.count();
  auto statement = TRY(store.query(R"sql(
      SELECT id FROM sessions s
      WHERE started_ms < ?1 AND source <> 'imported' AND favorite = 0 AND status <> 'open'
        AND NOT EXISTS (SELECT 1 FROM saved_reference_laps r WHERE r.session_id = s.id))sql",
                                   cutoff_ms));
  // Pruning is tidying up: a row that cannot be read is skipped, and a read that breaks off
  // prunes what it found until then.
  std::vector<std::string> expired;
  for (auto row = statement.next(); row && *row; row = statement.next()) {
    if (auto id = statement.column<std::string>(0)) {
      expired.push_back(std::move(*id));
    }
  }
  for (const std::string& session_id : expired) {
    TRY(delete_session(store, session_id));
  }
  return expired.size();
}

}  // namespace corvane::storage
