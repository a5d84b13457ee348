#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "storage/sqlite/connection.h"

// Reading the database copy inside a backup archive, which is never trusted and never written.
namespace corvane::storage {

// Read-only, with query_only on: nothing written through it can succeed.
StoreResult<sqlite::Connection> open_backup_read_only(const std::filesystem::path& file);

// The highest version in `schema_version`, 0 when it is empty. A copy without that table fails
// with the database layer's invalid-query text.
StoreResult<int64_t> backup_schema_version(sqlite::Connection& backup);

struct BackupRowCounts {
  uint64_t setups = 0;
  uint64_t sessions = 0;
  uint64_t laps = 0;
  uint64_t references = 0;
  uint64_t events = 0;
  // Sessions whose recording_path is not NULL.
  uint64_t recordings = 0;
};

// The rows of the tables that a backup shows; an optional table that is missing counts 0.
StoreResult<BackupRowCounts> backup_row_counts(const std::filesystem::path& file);

// What tells one stored session from another session of the same id.
struct BackupSessionIdentity {
  int64_t started_ms = 0;
  std::string source;
  int32_t car_code = 0;

  bool operator==(const BackupSessionIdentity&) const = default;
};

// Keyed by session id. Fails with "backup database sessions table is missing" without one.
StoreResult<std::map<std::string, BackupSessionIdentity>> backup_db_sessions(
    sqlite::Connection& backup);

// One row of the merge's query of a backup's sessions, in its column order: id, started_ms, then
// the seventeen columns below, each replaced by a literal default where an older backup lacks it.
struct BackupSessionRow {
  std::string id;
  int64_t started_ms = 0;
  std::optional<int64_t> ended_ms;
  int32_t car_code = 0;
  std::string car_name;
  std::optional<std::string> category;
  std::string track_name;
  std::string source;
  std::optional<std::string> recording_path;
  std::string title;
  std::string notes;
  bool favorite = false;
  bool excluded_from_stats = false;
  std::string captured_context;
  std::string context;
  std::optional<std::string> driver;
  std::optional<std::string> origin;
  std::optional<int64_t> last_activity_ms;
  std::string status;
};

// One row of the merge's query of a backup session's laps: lap_id, lap, time_ms, valid, data,
// then samples, trace and analysis (or NULL where the backup lacks them). Payloads stay unread.
struct BackupLapRow {
  std::string lap_id;
  int64_t lap = 0;
  double time_ms = 0;
  bool valid = false;
  std::string data;
  std::optional<Bytes> samples;
  std::optional<Bytes> trace;
  std::optional<std::string> analysis;
};

// Each steps the statement: the next row, nothing after the last, or the first column's error.
// They convert types only, and refuse text that is not UTF-8.
StoreResult<std::optional<BackupSessionRow>> next_backup_session_row(sqlite::Statement& rows);
StoreResult<std::optional<BackupLapRow>> next_backup_lap_row(sqlite::Statement& rows);

}  // namespace corvane::storage
