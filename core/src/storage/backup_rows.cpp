#include "storage/backup_rows.h"

#include "storage/schema.h"

namespace corvane::storage {
namespace {

StoreResult<uint64_t> count_rows(sqlite::Connection& connection, std::string_view table,
                                 bool optional) {
  if (optional && !TRY(table_exists(connection, table))) {
    return 0;
  }
  const int64_t count =
      TRY(connection.value<int64_t>(fmt::format("SELECT COUNT(*) FROM {}", table)));
  return static_cast<uint64_t>(std::max<int64_t>(count, 0));
}

// A backup holds tables and indexes only, and the store itself those and its own triggers. A backup
// may come from anyone, and a view, a trigger or a virtual table in it would run its author's SQL,
// or a module such as full-text search over tables of the author's making, as soon as a query or a
// write named it.
StoreStatus check_plain_schema(sqlite::Connection& connection) {
  auto rows = TRY(connection.query("SELECT type,name,sql FROM sqlite_schema"));
  while (TRY(rows.next())) {
    const auto type = TRY(rows.column<std::string>(0));
    const auto name = TRY(rows.column<std::string>(1));
    const auto sql = TRY(rows.column<std::optional<std::string>>(2));
    const bool plain = (type == "table" && sql && sql->starts_with("CREATE TABLE ")) ||
                       (type == "index" && (!sql || sql->starts_with("CREATE INDEX ") ||
                                            sql->starts_with("CREATE UNIQUE INDEX "))) ||
                       (type == "trigger" && sql && is_own_trigger(name, *sql));
    if (!plain) {
      return fail("backup database holds a {} that is not a plain table or index: {}", type, name);
    }
  }
  return {};
}

}  // namespace

StoreResult<sqlite::Connection> open_backup_read_only(const std::filesystem::path& file) {
  sqlite::Connection connection = TRY(sqlite::Connection::open(file, sqlite::Access::read_only));
  // trusted_schema stays on: the store's own indexes call json_extract(), which this SQLite
  // refuses in an untrusted schema. What it would still keep out, the check below refuses
  // before any query names a table; the connection is read-only and query-only besides.
  TRY(connection.execute_batch("PRAGMA query_only=ON;"));
  TRY(check_plain_schema(connection));
  return connection;
}

StoreResult<int64_t> backup_schema_version(sqlite::Connection& backup) {
  if (!TRY(table_exists(backup, "schema_version"))) {
    return fail(invalid_query);
  }
  return read_schema_version(backup);
}

StoreResult<BackupRowCounts> backup_row_counts(const std::filesystem::path& file) {
  sqlite::Connection connection = TRY(open_backup_read_only(file));
  BackupRowCounts counts;
  counts.setups = TRY(count_rows(connection, "setup_library", true));
  counts.sessions = TRY(count_rows(connection, "sessions", false));
  counts.laps = TRY(count_rows(connection, "stored_laps", false));
  counts.references = TRY(count_rows(connection, "saved_reference_laps", true));
  counts.events = TRY(count_rows(connection, "session_events", true));
  const auto recordings =
      connection.value<int64_t>("SELECT COUNT(*) FROM sessions WHERE recording_path IS NOT NULL");
  counts.recordings = recordings && *recordings >= 1 ? static_cast<uint64_t>(*recordings) : 0;
  return counts;
}

StoreResult<std::map<std::string, BackupSessionIdentity>> backup_db_sessions(
    sqlite::Connection& backup) {
  if (!TRY(column_exists(backup, "sessions", "id"))) {
    return fail("backup database sessions table is missing");
  }
  sqlite::Statement rows = TRY(backup.query("SELECT id,started_ms,source,car_code FROM sessions"));
  std::map<std::string, BackupSessionIdentity> sessions;
  while (TRY(rows.next())) {
    auto id = TRY(rows.column<std::string>(0));
    sessions[std::move(id)] = {TRY(rows.column<int64_t>(1)), TRY(rows.column<std::string>(2)),
                               TRY(rows.column<int32_t>(3))};
  }
  return sessions;
}

StoreResult<std::optional<BackupSessionRow>> next_backup_session_row(sqlite::Statement& rows) {
  rows.require_utf8();
  if (!TRY(rows.next())) {
    return std::nullopt;
  }
  BackupSessionRow row;
  TRY(rows.scan(row.id, row.started_ms, row.ended_ms, row.car_code, row.car_name, row.category,
                row.track_name, row.source, row.recording_path, row.title, row.notes, row.favorite,
                row.excluded_from_stats, row.captured_context, row.context, row.driver, row.origin,
                row.last_activity_ms, row.status));
  return row;
}

StoreResult<std::optional<BackupLapRow>> next_backup_lap_row(sqlite::Statement& rows) {
  rows.require_utf8();
  if (!TRY(rows.next())) {
    return std::nullopt;
  }
  BackupLapRow row;
  TRY(rows.scan(row.lap_id, row.lap, row.time_ms, row.valid, row.data, row.samples, row.trace,
                row.analysis));
  return row;
}

}  // namespace corvane::storage
