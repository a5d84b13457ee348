#include "storage/schema.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/clock.h"
#include "games/context.h"
#include "storage/live_session.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

// Columns ending in _ms are Unix milliseconds, except the lap time `time_ms`. The TEXT columns
// `data`, `analysis`, `payload` and the two contexts hold JSON records.
constexpr const char* create_tables = R"sql(
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  started_ms INTEGER NOT NULL,
  ended_ms INTEGER,
  car_code INTEGER NOT NULL DEFAULT 0,
  car_name TEXT NOT NULL DEFAULT '',
  category TEXT,
  track_name TEXT NOT NULL DEFAULT 'Unknown Track',
  source TEXT NOT NULL DEFAULT 'live',
  recording_path TEXT,
  recording_bytes INTEGER
);

CREATE TABLE IF NOT EXISTS stored_laps (
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  lap_id TEXT NOT NULL,
  lap INTEGER NOT NULL,
  time_ms REAL NOT NULL,
  valid INTEGER NOT NULL,
  data TEXT NOT NULL,
  samples BLOB,
  trace BLOB,
  analysis TEXT,
  PRIMARY KEY (session_id, lap_id)
);
CREATE INDEX IF NOT EXISTS stored_laps_session ON stored_laps (session_id, lap, time_ms);

CREATE TABLE IF NOT EXISTS saved_reference_laps (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  session_id TEXT NOT NULL,
  lap_id TEXT NOT NULL,
  UNIQUE (session_id, lap_id),
  FOREIGN KEY (session_id, lap_id) REFERENCES stored_laps(session_id, lap_id) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS session_events (
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  event_id TEXT NOT NULL,
  at_ms INTEGER NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY (session_id, event_id)
);
CREATE INDEX IF NOT EXISTS session_events_session_time ON session_events (session_id, at_ms);

CREATE TABLE IF NOT EXISTS session_observations (
  session_id TEXT PRIMARY KEY NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  data TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS setup_library (
  id TEXT PRIMARY KEY NOT NULL,
  data TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS session_setups (
  session_id TEXT PRIMARY KEY NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  data TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS lap_ranking_consents (
  driver_id INTEGER PRIMARY KEY NOT NULL,
  generation INTEGER NOT NULL,
  enabled INTEGER NOT NULL DEFAULT 0,
  revocation_pending INTEGER NOT NULL DEFAULT 0
);

-- No foreign key: a queued lap outlives its session.
CREATE TABLE IF NOT EXISTS lap_rank_outbox (
  driver_id INTEGER NOT NULL,
  generation INTEGER NOT NULL,
  source_session_id TEXT NOT NULL,
  lap_id TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  payload TEXT NOT NULL,
  PRIMARY KEY (driver_id, generation, source_session_id, lap_id)
);
CREATE INDEX IF NOT EXISTS lap_rank_outbox_order
  ON lap_rank_outbox (driver_id, generation, created_ms);

-- Each combination of game, car and track that the sessions' contexts name, as json_extract reads
-- the keys, with a copy of what the catalogue shows of the session that represents it, kept in the
-- catalogue's order.
CREATE TABLE IF NOT EXISTS session_combinations (
  own INTEGER NOT NULL,
  started_ms INTEGER NOT NULL,
  id TEXT NOT NULL,
  car_name TEXT NOT NULL,
  track_name TEXT NOT NULL,
  context TEXT NOT NULL,
  game_id NOT NULL,
  car_key NOT NULL,
  track_key NOT NULL,
  PRIMARY KEY (own, started_ms, id),
  UNIQUE (game_id, car_key, track_key)
) WITHOUT ROWID;

-- The size of each recording that the sessions keep, once however many of them share it: the
-- largest that any of them saw last. A session without a path is a recording of its own, keyed by
-- its id. Sessions without a size have no entry.
CREATE TABLE IF NOT EXISTS recording_sizes (
  recording TEXT PRIMARY KEY NOT NULL,
  bytes INTEGER NOT NULL
) WITHOUT ROWID;

-- One row: the count of the sessions and the sum of `recording_sizes`, so that the storage figures
-- cost the same at every size of the history.
CREATE TABLE IF NOT EXISTS storage_totals (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  sessions INTEGER NOT NULL,
  recordings_bytes INTEGER NOT NULL
);
)sql";

struct AddedColumn {
  std::string_view table;
  std::string_view name;
  std::string_view definition;
};

// Columns that came after their tables. A new store gains them the same way as an old one.
constexpr auto added_columns = std::to_array<AddedColumn>({
    {"sessions", "title", "TEXT NOT NULL DEFAULT ''"},
    {"sessions", "notes", "TEXT NOT NULL DEFAULT ''"},
    {"sessions", "favorite", "INTEGER NOT NULL DEFAULT 0"},
    {"sessions", "excluded_from_stats", "INTEGER NOT NULL DEFAULT 0"},
    {"sessions", "captured_context", "TEXT NOT NULL DEFAULT '{}'"},
    {"sessions", "context", "TEXT NOT NULL DEFAULT '{}'"},
    {"sessions", "driver", "TEXT"},
    {"sessions", "origin", "TEXT"},
    {"sessions", "last_activity_ms", "INTEGER"},
    {"sessions", "status", "TEXT NOT NULL DEFAULT 'open'"},
    {"sessions", "recording_bytes", "INTEGER"},
    {"lap_ranking_consents", "enabled_since_ms", "INTEGER"},
    // How many points the trace blob decodes to, 0 when it does not, and the blob's length, which
    // tells a blob that changed since: whoever writes `trace` writes these with it (see
    // "storage/laps.h").
    {"stored_laps", "trace_points", "INTEGER"},
    // The session's count of laps and its best valid lap time: whoever writes or removes a
    // session's laps counts them again (see "storage/laps.h").
    {"sessions", "lap_count", "INTEGER NOT NULL DEFAULT 0"},
    {"sessions", "best_lap_ms", "REAL"},
    {"stored_laps", "trace_bytes", "INTEGER"},
});

constexpr const char* create_indexes = R"sql(
CREATE INDEX IF NOT EXISTS sessions_context ON sessions (
  json_extract(context, '$.gameId'),
  json_extract(context, '$.carKey'),
  json_extract(context, '$.trackKey'),
  started_ms
);
CREATE INDEX IF NOT EXISTS sessions_started ON sessions (started_ms DESC, id DESC);

-- A combination of game, car and track finds its representative here whenever a session is written.
CREATE INDEX IF NOT EXISTS sessions_catalog ON sessions (
  json_extract(context, '$.gameId'),
  json_extract(context, '$.carKey'),
  json_extract(context, '$.trackKey'),
  (source = 'live' AND driver IS NULL),
  started_ms,
  id
) WHERE json_extract(context, '$.gameId') IS NOT NULL
    AND json_extract(context, '$.carKey') IS NOT NULL
    AND json_extract(context, '$.trackKey') IS NOT NULL;

-- The sessions that share a recording, with their sizes, for `recording_sizes`.
CREATE INDEX IF NOT EXISTS sessions_recordings
  ON sessions (COALESCE(recording_path, id), recording_bytes) WHERE recording_bytes IS NOT NULL;

-- A session's best valid lap, without reading the laps' rows.
CREATE INDEX IF NOT EXISTS stored_laps_valid_time ON stored_laps (session_id, valid, time_ms);

-- A session's analyses with the stamps of their traces, without reading the samples and the trace
-- that lie before them in each row: SQLite reaches a column only through the pages of the columns
-- before it.
CREATE INDEX IF NOT EXISTS stored_laps_stamped_analyses
  ON stored_laps (session_id, trace_points, trace_bytes, analysis) WHERE analysis IS NOT NULL;
)sql";

// What the history filters on, in the order it lists: its pages and their counts read these
// entries rather than the sessions' rows, whose contexts would be parsed for every session.
constexpr std::string_view create_history_index = R"sql(
CREATE INDEX IF NOT EXISTS sessions_history ON sessions (
  started_ms,
  id,
  json_extract(context, '$.gameId'),
  json_extract(context, '$.carKey'),
  json_extract(context, '$.trackKey'),
  json_extract(context, '$.sessionType'),
  favorite,
  source,
  driver,
  {}
))sql";

// Finds again the representative of the combination that the session row `{0}` names: the user's
// own newest session of it, or else the newest. A combination that no session names any more
// goes. A row that names no whole combination changes nothing. Reads `sessions_catalog`.
constexpr std::string_view choose_representative = R"sql(
  DELETE FROM session_combinations
  WHERE game_id = json_extract({0}.context, '$.gameId')
    AND car_key = json_extract({0}.context, '$.carKey')
    AND track_key = json_extract({0}.context, '$.trackKey');
  INSERT INTO session_combinations
  SELECT source = 'live' AND driver IS NULL, started_ms, id, car_name, track_name, context,
         json_extract(context, '$.gameId'), json_extract(context, '$.carKey'),
         json_extract(context, '$.trackKey')
  FROM sessions
  WHERE json_extract(context, '$.gameId') = json_extract({0}.context, '$.gameId')
    AND json_extract(context, '$.carKey') = json_extract({0}.context, '$.carKey')
    AND json_extract(context, '$.trackKey') = json_extract({0}.context, '$.trackKey')
  ORDER BY (source = 'live' AND driver IS NULL) DESC, started_ms DESC, id DESC
  LIMIT 1;)sql";

// Weighs again the recording that the session row `{0}` names, from the sessions that share it:
// its entry in `recording_sizes` and its share of the total. Reads `sessions_recordings`.
constexpr std::string_view weigh_recording = R"sql(
  UPDATE storage_totals SET recordings_bytes = recordings_bytes - COALESCE(
    (SELECT bytes FROM recording_sizes WHERE recording = COALESCE({0}.recording_path, {0}.id)), 0);
  DELETE FROM recording_sizes WHERE recording = COALESCE({0}.recording_path, {0}.id);
  INSERT INTO recording_sizes (recording, bytes)
  SELECT COALESCE({0}.recording_path, {0}.id), bytes FROM (
    SELECT MAX(recording_bytes) AS bytes FROM sessions
    WHERE COALESCE(recording_path, id) = COALESCE({0}.recording_path, {0}.id)
      AND recording_bytes IS NOT NULL)
  WHERE bytes IS NOT NULL;
  UPDATE storage_totals SET recordings_bytes = recordings_bytes + COALESCE(
    (SELECT bytes FROM recording_sizes WHERE recording = COALESCE({0}.recording_path, {0}.id)), 0);)sql";

struct Trigger {
  std::string_view name;
  std::string_view event;
  // What it runs once, before `for_each_row`.
  std::string_view first;
  // What it runs for each of `rows`, which `{0}` names.
  std::string_view for_each_row;
  // One or both of OLD and NEW.
  std::array<std::string_view, 2> rows;
};

// What keeps the tables that the store derives from its sessions true to them, whoever writes:
// `session_combinations` at every write of a session that can change its combination, which
// session represents one, or what the copy holds; `recording_sizes` and `storage_totals` at every
// session added or removed and every write of its recording. A lap's totals written to its
// session's row change none of them, and fire none.
constexpr auto store_triggers = std::to_array<Trigger>({
    {"session_combinations_insert", "AFTER INSERT ON sessions", "", choose_representative, {"NEW"}},
    {"session_combinations_delete", "AFTER DELETE ON sessions", "", choose_representative, {"OLD"}},
    {"session_combinations_update",
     "AFTER UPDATE OF id, context, source, driver, started_ms, car_name, track_name ON sessions",
     "",
     choose_representative,
     {"OLD", "NEW"}},
    {"storage_totals_insert",
     "AFTER INSERT ON sessions",
     "\n  UPDATE storage_totals SET sessions = sessions + 1;",
     weigh_recording,
     {"NEW"}},
    {"storage_totals_delete",
     "AFTER DELETE ON sessions",
     "\n  UPDATE storage_totals SET sessions = sessions - 1;",
     weigh_recording,
     {"OLD"}},
    {"storage_totals_update",
     "AFTER UPDATE OF id, recording_path, recording_bytes ON sessions",
     "",
     weigh_recording,
     {"OLD", "NEW"}},
});

std::string trigger_definition(const Trigger& trigger) {
  std::string body(trigger.first);
  for (const std::string_view row : trigger.rows) {
    if (!row.empty()) {
      body += fmt::format(fmt::runtime(trigger.for_each_row), row);
    }
  }
  return fmt::format("CREATE TRIGGER {} {} BEGIN {}\nEND", trigger.name, trigger.event, body);
}

// Each of `store_triggers`, as its statement, made once: every opening compares them with the
// store's.
const std::vector<std::string>& trigger_definitions() {
  static const std::vector<std::string> definitions = [] {
    std::vector<std::string> made;
    for (const Trigger& trigger : store_triggers) {
      made.push_back(trigger_definition(trigger));
    }
    return made;
  }();
  return definitions;
}

StoreStatus create_triggers(Store& store) {
  for (size_t i = 0; i < store_triggers.size(); ++i) {
    TRY(store.execute(fmt::format("DROP TRIGGER IF EXISTS {}", store_triggers[i].name)));
    TRY(store.execute(trigger_definitions()[i]));
  }
  return {};
}

// Every combination's representative at once, for a store whose table is new or not to be trusted.
constexpr const char* choose_every_representative = R"sql(
DELETE FROM session_combinations;
INSERT INTO session_combinations
SELECT own, started_ms, id, car_name, track_name, context, game_id, car_key, track_key FROM (
  SELECT json_extract(context, '$.gameId') AS game_id, json_extract(context, '$.carKey') AS car_key,
         json_extract(context, '$.trackKey') AS track_key, source = 'live' AND driver IS NULL AS own,
         started_ms, id, car_name, track_name, context,
         ROW_NUMBER() OVER (
           PARTITION BY json_extract(context, '$.gameId'), json_extract(context, '$.carKey'),
                        json_extract(context, '$.trackKey')
           ORDER BY (source = 'live' AND driver IS NULL) DESC, started_ms DESC, id DESC) AS rank
  FROM sessions
  WHERE json_extract(context, '$.gameId') IS NOT NULL
    AND json_extract(context, '$.carKey') IS NOT NULL
    AND json_extract(context, '$.trackKey') IS NOT NULL)
WHERE rank = 1;
)sql";

// Every recording's size and the totals at once, for a store whose tables are new or not to be
// trusted.
constexpr const char* weigh_every_recording = R"sql(
DELETE FROM recording_sizes;
INSERT INTO recording_sizes (recording, bytes)
SELECT COALESCE(recording_path, id), MAX(recording_bytes) FROM sessions
WHERE recording_bytes IS NOT NULL
GROUP BY COALESCE(recording_path, id);
DELETE FROM storage_totals;
INSERT INTO storage_totals (id, sessions, recordings_bytes)
SELECT 1, (SELECT COUNT(*) FROM sessions), (SELECT COALESCE(SUM(bytes), 0) FROM recording_sizes);
)sql";

// What the triggers keep, made anew from the sessions.
StoreStatus rebuild_derived_tables(Store& store) {
  TRY(store.execute_batch(choose_every_representative));
  return store.execute_batch(weigh_every_recording);
}

// Indexes that others have replaced.
constexpr const char* drop_old_indexes = R"sql(
DROP INDEX IF EXISTS stored_laps_analyses;
)sql";

// Stores before schema 11 kept no totals on the session's row.
constexpr const char* count_all_session_laps = R"sql(
UPDATE sessions SET
  lap_count = (SELECT COUNT(*) FROM stored_laps WHERE session_id = sessions.id),
  best_lap_ms = (SELECT MIN(time_ms) FROM stored_laps WHERE session_id = sessions.id AND valid = 1);
)sql";

// The first stores kept a lap in three tables, keyed by session, number and time. The oldest of
// them lack the tables of samples and traces.
constexpr const char* move_legacy_tables = R"sql(
CREATE TABLE IF NOT EXISTS lap_samples (session_id, lap, time_ms, samples);
CREATE TABLE IF NOT EXISTS lap_traces (session_id, lap, time_ms, trace, analysis);

INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data, samples, trace, analysis)
SELECT l.session_id, printf('legacy:%d:%!.17g', l.lap, l.time_ms), l.lap, l.time_ms, l.valid,
       json_set(l.data, '$.lapId', printf('legacy:%d:%!.17g', l.lap, l.time_ms)),
       s.samples, t.trace, t.analysis
FROM laps l
LEFT JOIN lap_samples s USING (session_id, lap, time_ms)
LEFT JOIN lap_traces t USING (session_id, lap, time_ms)
WHERE l.session_id IS NOT NULL;

UPDATE sessions SET last_activity_ms = COALESCE(ended_ms, started_ms),
                    status = CASE WHEN ended_ms IS NULL THEN 'open' ELSE 'closed' END;

DROP TABLE lap_samples;
DROP TABLE lap_traces;
DROP TABLE laps;
)sql";

StoreStatus add_missing_columns(Store& store) {
  for (const auto& [table, name, definition] : added_columns) {
    if (!TRY(column_exists(store, table, name))) {
      TRY(store.execute(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", table, name, definition)));
    }
  }
  return {};
}

StoreStatus fill_in_recording_sizes(Store& store) {
  const auto session_ids = TRY(store.values<std::string>(
      "SELECT id FROM sessions WHERE recording_path IS NOT NULL AND recording_bytes IS NULL"));
  for (const std::string& id : session_ids) {
    TRY(set_recording_bytes(store, id));
  }
  return {};
}

StoreStatus move_legacy_laps(Store& store) {
  if (!TRY(table_exists(store, "laps"))) {
    return {};
  }
  TRY(store.execute(R"sql(
      INSERT INTO sessions (id, started_ms, ended_ms, car_code, car_name, track_name, source)
      SELECT DISTINCT session_id, ?1, ?1, 0, '', 'Unknown Track', 'live' FROM laps
      WHERE session_id IS NOT NULL
        AND NOT EXISTS (SELECT 1 FROM sessions WHERE id = laps.session_id))sql",
                    now_ms()));
  return store.execute_batch(move_legacy_tables);
}

struct SessionWithoutContext {
  std::string id;
  int32_t car_code = 0;
  std::string car_name;
  std::optional<std::string> category;
  std::string track_name;
};

StoreResult<SessionWithoutContext> read_session_without_context(const sqlite::Statement& row) {
  SessionWithoutContext session;
  TRY(row.scan(session.id, session.car_code, session.car_name, session.category,
               session.track_name));
  return session;
}

StoreStatus fill_in_contexts(Store& store) {
  auto rows = TRY(store.query(
      "SELECT id, car_code, car_name, category, track_name FROM sessions WHERE context = '{}'"));
  const auto sessions = TRY(rows.read_all(read_session_without_context));
  for (const auto& [id, car_code, car_name, category, track_name] : sessions) {
    TRY(update_session_context(store, id,
                               games::resolve_context(car_code, car_name, category, track_name)));
  }
  return {};
}

}  // namespace

StoreResult<bool> table_exists(Store& store, std::string_view table) {
  return store.value<bool>(
      "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1)", table);
}

StoreResult<bool> column_exists(Store& store, std::string_view table, std::string_view column) {
  return store.value<bool>("SELECT EXISTS (SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2)",
                           table, column);
}

StoreResult<int64_t> read_schema_version(Store& store) {
  return store.value<int64_t>("SELECT COALESCE(MAX(version), 0) FROM schema_version");
}

bool is_own_trigger(std::string_view name, std::string_view definition) {
  for (size_t i = 0; i < store_triggers.size(); ++i) {
    if (store_triggers[i].name == name && trigger_definitions()[i] == definition) {
      return true;
    }
  }
  return false;
}

StoreResult<bool> has_own_triggers(Store& store) {
  auto rows = TRY(store.query("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"));
  size_t own = 0;
  while (TRY(rows.next())) {
    const auto name = TRY(rows.column<std::string>(0));
    const auto definition = TRY(rows.column<std::optional<std::string>>(1));
    own += definition && is_own_trigger(name, *definition) ? 1 : 0;
  }
  return own == store_triggers.size();
}

StoreStatus restore_triggers(Store& store) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  TRY(create_triggers(store));
  TRY(rebuild_derived_tables(store));
  return transaction.commit();
}

StoreStatus write_backup_copy(Store& store, const std::filesystem::path& file) {
  TRY(store.execute("VACUUM INTO ?1", file.string()));
  Store copy = TRY(Store::open(file, sqlite::Access::read_write));
  for (const Trigger& trigger : store_triggers) {
    TRY(copy.execute(fmt::format("DROP TRIGGER {}", trigger.name)));
  }
  return {};
}

StoreStatus migrate(Store& store) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  TRY(store.execute_batch(create_tables));
  TRY(add_missing_columns(store));
  TRY(fill_in_recording_sizes(store));
  TRY(move_legacy_laps(store));
  TRY(fill_in_contexts(store));
  TRY(store.execute_batch(drop_old_indexes));
  TRY(store.execute_batch(create_indexes));
  TRY(store.execute(fmt::format(fmt::runtime(create_history_index), history_search_text)));
  TRY(create_triggers(store));
  TRY(rebuild_derived_tables(store));
  TRY(store.execute_batch(count_all_session_laps));
  TRY(store.execute("DELETE FROM schema_version"));
  TRY(store.execute("INSERT INTO schema_version (version) VALUES (?1)", schema_version));
  return transaction.commit();
}

}  // namespace corvane::storage
