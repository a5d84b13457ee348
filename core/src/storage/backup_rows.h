#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "storage/sqlite/connection.h"

// Reading the database copy inside a backup archive, which is never trusted and never written.
namespace corvane::storage {

// Read-only, with query_only on: nothing written through it can succeed.
StoreResult<sqlite::Connection> open_backup_read_only(const std::filesystem::path& file);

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

}  // namespace corvane::storage
