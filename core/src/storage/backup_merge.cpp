/*
 * Merges a backup's database copy into the store, record by record. import_backup_db reads the
 * backup's sessions, takes the write transaction and passes one Merge value through the steps,
 * which query the backup and write to the store. Library setups go first, because they fill the id
 * map that session setups need; then each session settles its id in the store before its laps,
 * references, events, observation and setup are written under it. A failing step returns before
 * the commit.
 */
#include "storage/backup_merge.h"

#include <set>

#include "base/json.h"
#include "storage/backup_checks.h"
#include "storage/backup_rows.h"
#include "storage/laps.h"
#include "storage/schema.h"
#include "storage/setup.h"
#include "storage/setup_library.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

using Columns = std::set<std::string>;

// What the steps of one merge share. It holds references, so it must not outlive the connection
// and arguments of import_backup_db. The setup_ids map leads from a setup's id in the backup to
// its id in the store; merge_setup_library fills it and merge_session_setup reads it.
struct Merge {
  sqlite::Connection& backup;
  Store& store;
  std::string_view backup_id;
  const std::map<std::string, std::string>& recording_paths;
  const std::filesystem::path& recordings_dir;
  int64_t schema_version = 0;
  BackupMergeSummary summary;
  std::map<std::string, std::string> setup_ids;

  // The result depends on nothing but its two parts: backup b1 and id s always give backup:b1:s. A
  // repeated merge thus arrives at the same id and finds the record it stored before.
  std::string deterministic_id(std::string_view id) const {
    return fmt::format("backup:{}:{}", backup_id, id);
  }
};

// Column 1 of table_info is the column's name. A table that does not exist gives no rows and so an
// empty set, not an error. The table name becomes part of the SQL text, so pass only names fixed
// in the code.
StoreResult<Columns> columns_of(sqlite::Connection& connection, std::string_view table) {
  auto rows = TRY(connection.query(fmt::format("PRAGMA table_info({})", table)));
  Columns columns;
  while (TRY(rows.next())) {
    columns.insert(TRY(rows.column<std::string>(1)));
  }
  return columns;
}

// Gives a piece of SQL, either the column itself or the literal that stands in for it. The select
// list thus keeps its length and order for every schema, which the row readers, working by
// position, depend on.
std::string column_or_default(const Columns& columns, std::string_view column,
                              std::string_view fallback) {
  return std::string(columns.contains(std::string(column)) ? column : fallback);
}

Status require_columns(const Columns& columns, std::string_view table,
                       std::initializer_list<std::string_view> required) {
  for (const std::string_view column : required) {
    if (!columns.contains(std::string(column))) {
      return fail("backup database is missing {}.{}", table, column);
    }
  }
  return {};
}

// Tells whether two setups configure the same thing: game, car, track and the parameters, compared
// pairwise in order. The same parameters in another order count as different. Other fields are not
// compared, so a local setup that differs only in those is kept and the backup's one is skipped.
bool same_setup(const SavedSetup& a, const SavedSetup& b) {
  if (a.game_id != b.game_id || a.car_key != b.car_key || a.track_key != b.track_key ||
      a.parameters.size() != b.parameters.size()) {
    return false;
  }
  for (size_t i = 0; i < a.parameters.size(); ++i) {
    const SetupParameter& x = a.parameters[i];
    const SetupParameter& y = b.parameters[i];
    if (x.key != y.key || x.unit != y.unit || !(x.value == y.value)) {
      return false;
    }
  }
  return true;
}

// An id without a row gives an empty optional. A row that does not parse is an error and ends the
// merge.
StoreResult<std::optional<SavedSetup>> stored_setup(Store& store, const std::string& id) {
  const auto text =
      TRY(store.find_value<std::string>("SELECT data FROM setup_library WHERE id=?1", id));
  if (!text) {
    return std::optional<SavedSetup>();
  }
  return std::optional(TRY(SavedSetup::parse_stored(*text)));
}

Status merge_setup_library(Merge& merge) {
  auto rows = TRY(merge.backup.query("SELECT data FROM setup_library ORDER BY rowid"));
  while (TRY(rows.next())) {
    SavedSetup setup = TRY(SavedSetup::parse_stored(TRY(rows.column<std::string>(0))));
    // Kept because setup.id may change below, while session setups in the backup still refer to
    // the old id.
    const std::string original = setup.id;
    // A local setup under this id with other contents keeps the id, and the backup's setup moves
    // to its deterministic one.
    if (const auto local = TRY(stored_setup(merge.store, original));
        local && !same_setup(*local, setup)) {
      setup.id = merge.deterministic_id(original);
    }
    // Looks again, under the id finally chosen. A match here is either the same setup under its
    // own id or the copy an earlier merge set aside. If a different setup sits there, no further
    // id is tried and the merge fails.
    if (const auto local = TRY(stored_setup(merge.store, setup.id))) {
      if (!same_setup(*local, setup)) {
        return fail("backup setup ID conflicts with local configuration");
      }
      ++merge.summary.skipped;
    } else {
      // Counted afresh for each setup, because this loop adds rows itself.
      const auto count = TRY(merge.store.value<int64_t>("SELECT count(*) FROM setup_library"));
      if (count >= static_cast<int64_t>(max_library_setups) || !setup.validate()) {
        return fail("setup library limit or identity is invalid");
      }
      // The payload is written after the id was settled, so the id in the JSON equals the id
      // column, as check_setups requires of a backup made from this store later.
      TRY(merge.store.execute("INSERT INTO setup_library (id, data) VALUES (?1, ?2)", setup.id,
                              json::write(setup)));
      ++merge.summary.setups_added;
    }
    // Recorded for skipped and unchanged setups too, so that absence from the map means the
    // backup's library has no such setup.
    merge.setup_ids[original] = setup.id;
  }
  return {};
}

// Tells whether a session's local recording path may give way to a restored one. That holds for an
// empty path, and for one that lies under the recordings folder, has no parent steps after it and
// leads to no existing file.
bool recording_path_replaceable(const std::filesystem::path& recordings_dir,
                                const std::string& local) {
  if (local.empty()) {
    return true;
  }
  const std::filesystem::path path(local);
  auto p = path.begin();
  // Compared by whole components, not characters: with the folder /d/rec, the path /d/recs/a fails
  // at recs, though its text begins with the folder's.
  for (auto r = recordings_dir.begin(); r != recordings_dir.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) {
      return false;
    }
  }
  // The comparison is made on the text alone, so a path like /d/rec/../x would pass the loop above
  // and still lead outside.
  for (; p != path.end(); ++p) {
    if (*p == "..") {
      return false;
    }
  }
  std::error_code error;
  // A lookup that ends in an error counts like an absent file.
  return !std::filesystem::exists(path, error) || static_cast<bool>(error);
}

// The id must exist: no row is an error here, not an empty result.
StoreResult<BackupSessionIdentity> session_identity(Store& store, const std::string& id) {
  auto rows = TRY(store.query("SELECT started_ms,source,car_code FROM sessions WHERE id=?1", id));
  if (!TRY(rows.next())) {
    return fail(std::string(no_rows));
  }
  return BackupSessionIdentity{TRY(rows.column<int64_t>(0)), TRY(rows.column<std::string>(1)),
                               TRY(rows.column<int32_t>(2))};
}

// Gives a path only if the backup's session had one and that recording is in the caller's map.
// Otherwise the session is stored without a path, not with the backup's old one.
std::optional<std::string> restored_recording(const Merge& merge, const BackupSessionRow& row) {
  if (!row.recording_path) {
    return std::nullopt;
  }
  const auto found = merge.recording_paths.find(*row.recording_path);
  if (found == merge.recording_paths.end()) {
    return std::nullopt;
  }
  return found->second;
}

// Gives the session's id in the store.
Result<std::string> merge_session(Merge& merge, const BackupSessionRow& row) {
  // Start time, source and car code decide whether an equal id means the same session. Titles,
  // notes and the like may differ, and the local ones stay.
  const BackupSessionIdentity identity{row.started_ms, row.source, row.car_code};
  std::string session_id = row.id;
  bool matched = false;
  auto local =
      TRY(merge.store.query("SELECT started_ms,source,car_code FROM sessions WHERE id=?1", row.id));
  if (TRY(local.next())) {
    const BackupSessionIdentity found{TRY(local.column<int64_t>(0)),
                                      TRY(local.column<std::string>(1)),
                                      TRY(local.column<int32_t>(2))};
    matched = found == identity;
    if (!matched) {
      session_id = merge.deterministic_id(row.id);
    }
  }
  const bool exists =
      TRY(merge.store.value<bool>("SELECT EXISTS(SELECT 1 FROM sessions WHERE id=?1)", session_id));
  // True only when the id was switched above and that deterministic id is already taken. Example:
  // the backup's s started at 2000 and the local s at 1000. The first merge inserts the session
  // aside; the second finds it there with an equal identity and treats it as matched.
  if (exists && !matched) {
    if (TRY(session_identity(merge.store, session_id)) != identity) {
      return fail("deterministic backup session ID is already used: {}", session_id);
    }
    matched = true;
  }
  const std::optional<std::string> recording = restored_recording(merge, row);
  if (matched) {
    if (recording) {
      const auto local_path = TRY(merge.store.value<std::optional<std::string>>(
          "SELECT recording_path FROM sessions WHERE id=?1", session_id));
      // A local path that leads to an existing file, or to somewhere outside the recordings
      // folder, stays.
      if (!local_path || recording_path_replaceable(merge.recordings_dir, *local_path)) {
        TRY(merge.store.execute("UPDATE sessions SET recording_path=?1 WHERE id=?2", *recording,
                                session_id));
      }
    }
    ++merge.summary.skipped;
    return session_id;
  }
  TRY(merge.store.execute(
      "INSERT INTO sessions (id, started_ms, ended_ms, car_code, car_name, category, track_name, "
      "source, recording_path, title, notes, favorite, excluded_from_stats, captured_context, "
      "context, driver, origin, last_activity_ms, status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
      "?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)",
      session_id, row.started_ms, row.ended_ms, row.car_code, row.car_name, row.category,
      row.track_name, row.source, recording, row.title, row.notes, row.favorite ? 1 : 0,
      row.excluded_from_stats ? 1 : 0, row.captured_context, row.context, row.driver, row.origin,
      row.last_activity_ms, row.status));
  ++merge.summary.sessions_added;
  return session_id;
}

Status merge_laps(Merge& merge, const std::string& backup_session_id,
                  const std::string& session_id) {
  // A backup without this table merges as one without laps.
  if (!TRY(table_exists(merge.backup, "stored_laps"))) {
    return {};
  }
  const Columns columns = TRY(columns_of(merge.backup, "stored_laps"));
  TRY(require_columns(columns, "stored_laps",
                      {"session_id", "lap_id", "lap", "time_ms", "valid", "data"}));
  auto rows = TRY(merge.backup.query(
      fmt::format("SELECT lap_id,lap,time_ms,valid,data,{},{},{} FROM stored_laps WHERE "
                  "session_id=?1 ORDER BY rowid",
                  column_or_default(columns, "samples", "NULL"),
                  column_or_default(columns, "trace", "NULL"),
                  column_or_default(columns, "analysis", "NULL")),
      backup_session_id));
  std::vector<BackupLapRow> laps;
  while (auto lap = TRY(next_backup_lap_row(rows))) {
    laps.push_back(std::move(*lap));
  }
  for (const BackupLapRow& lap : laps) {
    // A lap is recognised by its session and lap id alone. Its contents are not compared, and the
    // stored one stays.
    if (TRY(merge.store.value<bool>(
            "SELECT EXISTS(SELECT 1 FROM stored_laps WHERE session_id=?1 AND lap_id=?2)",
            session_id, lap.lap_id))) {
      ++merge.summary.skipped;
      continue;
    }
    // Taken from the blob, whatever stamp the backup may keep beside it.
    const TraceStamp stamp = stamp_trace(lap.trace);
    TRY(merge.store.execute(
        "INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data, samples, trace, "
        "analysis, trace_points, trace_bytes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
        "?11)",
        session_id, lap.lap_id, lap.lap, lap.time_ms, lap.valid ? 1 : 0, lap.data, lap.samples,
        lap.trace, lap.analysis, stamp.points, stamp.bytes));
    ++merge.summary.laps_added;
  }
  // Runs after the inserts, so that the totals on the session's row take in the laps just added.
  TRY(count_session_laps(merge.store, session_id));
  return {};
}

Status merge_references(Merge& merge, const std::string& backup_session_id,
                        const std::string& session_id) {
  if (!TRY(table_exists(merge.backup, "saved_reference_laps"))) {
    return {};
  }
  auto rows = TRY(merge.backup.query(
      "SELECT id,name,created_ms,lap_id FROM saved_reference_laps WHERE session_id=?1",
      backup_session_id));
  while (TRY(rows.next())) {
    std::string id = TRY(rows.column<std::string>(0));
    const auto name = TRY(rows.column<std::string>(1));
    const auto created_ms = TRY(rows.column<int64_t>(2));
    const auto lap_id = TRY(rows.column<std::string>(3));
    // A lap that is already a reference in this session stays as it is, whatever its id and name.
    // This comes before the id check, so a repeated merge stops here and makes no new id.
    if (TRY(merge.store.value<bool>("SELECT EXISTS(SELECT 1 FROM saved_reference_laps WHERE "
                                    "session_id=?1 AND lap_id=?2)",
                                    session_id, lap_id))) {
      ++merge.summary.skipped;
      continue;
    }
    // The id is taken by the reference of some other lap, so this one is set aside.
    if (TRY(merge.store.value<bool>("SELECT EXISTS(SELECT 1 FROM saved_reference_laps WHERE id=?1)",
                                    id))) {
      id = merge.deterministic_id(id);
    }
    TRY(
        merge.store.execute("INSERT OR IGNORE INTO saved_reference_laps (id, name, created_ms, "
                            "session_id, lap_id) VALUES (?1, ?2, ?3, ?4, ?5)",
                            id, name, created_ms, session_id, lap_id));
    // Reads the effect of the insert just made, so no other statement may come between them. One
    // changed row means added; none means that a constraint made the insert do nothing.
    ++(merge.store.changed_rows() == 1 ? merge.summary.references_added : merge.summary.skipped);
  }
  return {};
}

Status merge_events(Merge& merge, const std::string& backup_session_id,
                    const std::string& session_id) {
  if (!TRY(table_exists(merge.backup, "session_events"))) {
    return {};
  }
  auto rows = TRY(merge.backup.query(
      "SELECT event_id,at_ms,data FROM session_events WHERE session_id=?1 ORDER BY at_ms,rowid",
      backup_session_id));
  while (TRY(rows.next())) {
    // An event that clashes with a stored one is dropped and counted as skipped; unlike setups and
    // references, it gets no second id.
    TRY(
        merge.store.execute("INSERT OR IGNORE INTO session_events(session_id,event_id,at_ms,data) "
                            "VALUES(?1,?2,?3,?4)",
                            session_id, TRY(rows.column<std::string>(0)),
                            TRY(rows.column<int64_t>(1)), TRY(rows.column<std::string>(2))));
    ++(merge.store.changed_rows() == 1 ? merge.summary.events_added : merge.summary.skipped);
  }
  return {};
}

Status merge_observation(Merge& merge, const std::string& backup_session_id,
                         const std::string& session_id) {
  if (!TRY(table_exists(merge.backup, "session_observations"))) {
    return {};
  }
  const auto data = TRY(merge.backup.find_value<std::string>(
      "SELECT data FROM session_observations WHERE session_id=?1", backup_session_id));
  if (data) {
    // An observation the session already has stays. The summary counts neither outcome.
    TRY(merge.store.execute(
        "INSERT OR IGNORE INTO session_observations(session_id,data) VALUES(?1,?2)", session_id,
        *data));
  }
  return {};
}

// Copies the setup attached to a session, with the id inside it translated to the store's. Needs
// merge_setup_library to have run, or every id would be taken for one outside the library.
Status merge_session_setup(Merge& merge, const std::string& backup_session_id,
                           const std::string& session_id) {
  if (merge.schema_version < first_schema_with_setups) {
    return {};
  }
  const auto data = TRY(merge.backup.find_value<std::string>(
      "SELECT data FROM session_setups WHERE session_id=?1", backup_session_id));
  if (!data) {
    return {};
  }
  SessionSetup session_setup = TRY(SessionSetup::parse_stored(*data));
  const std::string inner = session_setup.setup.id;
  const auto mapped = merge.setup_ids.find(inner);
  // A setup that is not in the backup's library gets the deterministic id, so that it does not
  // pass for an unrelated local setup that has the same id.
  session_setup.setup.id =
      mapped != merge.setup_ids.end() ? mapped->second : merge.deterministic_id(inner);
  const std::string text = json::write(session_setup);
  // Reads back the text about to be stored, so that a payload its own reader refuses ends the
  // merge here and not at a later read.
  TRY(SessionSetup::parse_stored(text));
  TRY(merge.store.execute("INSERT OR IGNORE INTO session_setups(session_id,data) VALUES(?1,?2)",
                          session_id, text));
  // Only the skipped case is counted, since setups_added counts library setups.
  if (merge.store.changed_rows() == 0) {
    ++merge.summary.skipped;
  }
  return {};
}

// Covers the whole store, not just the merged sessions. A file whose size cannot be read leaves
// its row NULL, so a later run tries it again.
Status fill_recording_sizes(Store& store) {
  auto rows =
      TRY(store.query("SELECT id,recording_path FROM sessions WHERE recording_path IS NOT NULL AND "
                      "recording_bytes IS NULL"));
  // Gathered first, because the updates below change the very column that the query filters on.
  std::vector<std::pair<std::string, std::string>> missing;
  while (TRY(rows.next())) {
    missing.emplace_back(TRY(rows.column<std::string>(0)), TRY(rows.column<std::string>(1)));
  }
  for (const auto& [id, path] : missing) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error) {
      TRY(store.execute("UPDATE sessions SET recording_bytes=?2 WHERE id=?1", id,
                        static_cast<int64_t>(size)));
    }
  }
  return {};
}

StoreResult<std::vector<BackupSessionRow>> read_sessions(sqlite::Connection& backup) {
  const Columns columns = TRY(columns_of(backup, "sessions"));
  TRY(require_columns(columns, "sessions",
                      {"id", "started_ms", "car_code", "car_name", "track_name", "source"}));
  // In the row's order, each with what stands in for it in an older backup. The required columns
  // checked above stand for themselves.
  static constexpr std::pair<std::string_view, std::string_view> later_columns[] = {
      {"ended_ms", "NULL"},
      {"car_code", "car_code"},
      {"car_name", "car_name"},
      {"category", "NULL"},
      {"track_name", "track_name"},
      {"source", "source"},
      {"recording_path", "NULL"},
      {"title", "''"},
      {"notes", "''"},
      {"favorite", "0"},
      {"excluded_from_stats", "0"},
      {"captured_context", "'{}'"},
      {"context", "'{}'"},
      {"driver", "NULL"},
      {"origin", "NULL"},
      {"last_activity_ms", "NULL"},
      {"status", "'closed'"},
  };
  std::string select = "SELECT id,started_ms";
  // With the six required columns alone, the list begins
  // id,started_ms,NULL,car_code,car_name,NULL,track_name,source.
  for (const auto& [column, fallback] : later_columns) {
    select += "," + column_or_default(columns, column, fallback);
  }
  // The id breaks ties between equal start times, so the order is the same on every run.
  select += " FROM sessions ORDER BY started_ms,id";
  auto rows = TRY(backup.query(select));
  std::vector<BackupSessionRow> sessions;
  while (auto row = TRY(next_backup_session_row(rows))) {
    sessions.push_back(std::move(*row));
  }
  return sessions;
}

}  // namespace

Result<BackupMergeSummary> import_backup_db(
    Store& store, const std::filesystem::path& backup_path, std::string_view backup_id,
    const std::map<std::string, std::string>& recording_paths,
    const std::filesystem::path& recordings_dir) {
  sqlite::Connection backup = TRY(open_backup_read_only(backup_path));
  const int64_t version = TRY(backup_schema_version(backup));
  if (version < oldest_backup_schema || version > newest_backup_schema) {
    return fail("unsupported database schema {}", version);
  }
  // Read before the write lock is taken, so a backup with missing columns fails without holding up
  // the store.
  const std::vector<BackupSessionRow> sessions = TRY(read_sessions(backup));

  // Reads and then writes: taken later, the write lock would be refused whenever another
  // connection had written in between.
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  Merge merge{backup, store, backup_id, recording_paths, recordings_dir, version, {}, {}};
  if (version >= first_schema_with_setups) {
    TRY(merge_setup_library(merge));
  }
  for (const BackupSessionRow& row : sessions) {
    // The steps below need both ids: row.id finds the rows in the backup, session_id is what they
    // are stored under.
    const std::string session_id = TRY(merge_session(merge, row));
    TRY(merge_laps(merge, row.id, session_id));
    TRY(merge_references(merge, row.id, session_id));
    TRY(merge_events(merge, row.id, session_id));
    TRY(merge_observation(merge, row.id, session_id));
    TRY(merge_session_setup(merge, row.id, session_id));
    merge.summary.session_ids[row.id] = session_id;
  }
  // Comes after the sessions, whose new paths it measures, and before the commit, so paths and
  // sizes become visible together.
  TRY(fill_recording_sizes(store));
  TRY(transaction.commit());
  // A member of a local variable is not moved on return by itself; without the move, the id map
  // would be copied.
  return std::move(merge.summary);
}

}  // namespace corvane::storage
