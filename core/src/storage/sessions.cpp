#include "storage/sessions.h"

#include <array>
#include <span>
#include <unordered_map>

#include "base/text.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

constexpr size_t max_session_id_bytes = 1024;
constexpr std::string_view newest_first = "ORDER BY s.started_ms DESC, s.id DESC";

// An entry of the index `sessions_catalog`: its keys, read from the index as json_extract gave them
// when the row was written, so that no seek reads a session's row or parses its context.
constexpr std::string_view catalog_entry = R"sql(
      SELECT json_extract(context, '$.gameId'), json_extract(context, '$.carKey'),
             json_extract(context, '$.trackKey'), rowid
      FROM sessions)sql";

// The seeks from one combination of game, car and track down to the next, tried in turn: the same
// game and car with a lower track, else the same game with a lower car, else a lower game. They
// bind the first three, two and one of the keys above. Each finds the last entry below those,
// which is the representative of its combination. A seek that orders by a key it fixes would make
// SQLite sort, so each orders by the rest.
constexpr auto catalog_seeks = std::to_array<std::string_view>({
    R"sql(
      WHERE json_extract(context, '$.gameId') = ?1
        AND json_extract(context, '$.carKey') = ?2
        AND json_extract(context, '$.trackKey') < ?3
      ORDER BY json_extract(context, '$.trackKey') DESC,
               (source = 'live' AND driver IS NULL) DESC, started_ms DESC, id DESC
      LIMIT 1)sql",
    R"sql(
      WHERE json_extract(context, '$.gameId') = ?1
        AND json_extract(context, '$.carKey') < ?2
        AND json_extract(context, '$.trackKey') IS NOT NULL
      ORDER BY json_extract(context, '$.carKey') DESC, json_extract(context, '$.trackKey') DESC,
               (source = 'live' AND driver IS NULL) DESC, started_ms DESC, id DESC
      LIMIT 1)sql",
    R"sql(
      WHERE json_extract(context, '$.gameId') < ?1
        AND json_extract(context, '$.carKey') IS NOT NULL
        AND json_extract(context, '$.trackKey') IS NOT NULL
      ORDER BY json_extract(context, '$.gameId') DESC, json_extract(context, '$.carKey') DESC,
               json_extract(context, '$.trackKey') DESC,
               (source = 'live' AND driver IS NULL) DESC, started_ms DESC, id DESC
      LIMIT 1)sql",
});

// The rowids of every combination's representative: a walk down `sessions_catalog` with one seek,
// rarely two or three, for each combination, rather than a read of every session.
StoreResult<std::vector<int64_t>> find_representatives(Store& store) {
  std::vector<sqlite::Statement> seeks;
  for (const std::string_view clauses : catalog_seeks) {
    seeks.push_back(TRY(store.prepare(std::string(catalog_entry).append(clauses))));
  }
  // Game, car and track, beginning above every key: an empty blob sorts after all texts and
  // numbers.
  std::array<sqlite::Parameter, 3> above = {ByteView(), ByteView(), ByteView()};
  std::vector<int64_t> representatives;
  for (;;) {
    sqlite::Statement* found = nullptr;
    for (size_t kept = above.size(); kept > 0 && found == nullptr; --kept) {
      sqlite::Statement& seek = seeks[above.size() - kept];
      TRY(seek.bind(std::span(above).first(kept)));
      if (TRY(seek.next())) {
        found = &seek;
      }
    }
    if (found == nullptr) {
      return representatives;
    }
    // json_extract gives no blob, so no key is a view into a row that the next seek rewinds.
    int64_t rowid = 0;
    TRY(found->scan(above[0], above[1], above[2], rowid));
    representatives.push_back(rowid);
  }
}

StoreResult<SessionCatalogEntry> read_catalog_row(const sqlite::Statement& row) {
  SessionCatalogEntry entry;
  TRY(row.scan(entry.id, entry.car_name, entry.track_name, entry.context, entry.own));
  return entry;
}

constexpr int context_column = 14;

// Every column of `session_query` but the context, which goes into `context`: the record's own, or
// its text.
template <typename Context>
StoreStatus scan_session_columns(const sqlite::Statement& row, StoredSession& s, Context& context) {
  return row.scan(s.id, s.started_ms, s.ended_ms, s.car_code, s.car_name, s.category, s.track_name,
                  s.source, s.recording_path, s.laps, s.best_lap_ms, s.driver, s.last_activity_ms,
                  s.status, context, s.title, s.notes, s.favorite, s.excluded_from_stats,
                  s.recording_bytes);
}

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// The contexts read so far, by their stored text. A driver keeps a car and a track for many
// sessions, so a history holds far fewer contexts than sessions.
class ReadContexts {
 public:
  StoreStatus read(const sqlite::Statement& row, std::string_view text,
                   games::SessionContext& context) {
    if (const auto known = read_.find(text); known != read_.end()) {
      context = known->second;
      return {};
    }
    context = TRY(row.column<games::SessionContext>(context_column));
    read_.emplace(text, context);
    return {};
  }

 private:
  std::unordered_map<std::string, games::SessionContext, TextHash, std::equal_to<>> read_;
};

}  // namespace

std::string session_query(std::string_view clauses) {
  std::string sql = R"sql(
      SELECT s.id, s.started_ms, s.ended_ms, s.car_code, s.car_name, s.category, s.track_name,
             s.source, s.recording_path,
             s.lap_count, s.best_lap_ms,
             s.driver, s.last_activity_ms, s.status, s.context, s.title, s.notes, s.favorite,
             s.excluded_from_stats, s.recording_bytes
      FROM sessions s )sql";
  return sql.append(clauses);
}

StoreStatus scan_session_row(const sqlite::Statement& row, StoredSession& s) {
  return scan_session_columns(row, s, s.context);
}

StoreResult<StoredSession> read_session_row(const sqlite::Statement& row) {
  StoredSession session;
  TRY(scan_session_row(row, session));
  return session;
}

StoreResult<std::optional<StoredSession>> get_session(Store& store, std::string_view session_id) {
  auto rows = TRY(store.query(session_query("WHERE s.id = ?1"), session_id));
  return rows.read_next(read_session_row);
}

StoreResult<StoredSession> require_session(Store& store, std::string_view session_id) {
  std::optional<StoredSession> session = TRY(get_session(store, session_id));
  if (!session) {
    return fail("session not found");
  }
  return *std::move(session);
}

StoreResult<std::vector<StoredSession>> list_sessions(Store& store) {
  auto rows = TRY(store.query(session_query(newest_first)));
  return rows.read_all(read_session_row);
}

StoreStatus for_each_session(Store& store, const std::function<void(const StoredSession&)>& visit) {
  auto rows = TRY(store.query(session_query(newest_first)));
  // One record for them all, whose texts keep their memory from row to row.
  StoredSession session;
  std::string context_text;
  ReadContexts contexts;
  while (TRY(rows.next())) {
    TRY(scan_session_columns(rows, session, context_text));
    TRY(contexts.read(rows, context_text, session.context));
    visit(session);
  }
  return {};
}

StoreResult<std::vector<SessionCatalogEntry>> session_catalog(Store& store) {
  // The walk's seeks and the read of the representatives see one state of the store, and share
  // one read lock rather than take one each.
  auto reading = TRY(sqlite::Transaction::begin_read(store));
  const std::vector<int64_t> representatives = TRY(find_representatives(store));
  auto rows = TRY(store.query(R"sql(
      SELECT id, car_name, track_name, context, source = 'live' AND driver IS NULL AS own
      FROM sessions
      WHERE rowid IN (SELECT value FROM json_each(?1))
      ORDER BY own DESC, started_ms DESC, id DESC)sql",
                              json::write(representatives)));
  auto entries = TRY(rows.read_all(read_catalog_row));
  TRY(reading.commit());
  return entries;
}

StoreResult<int64_t> count_sessions(Store& store) {
  return store.value<int64_t>("SELECT COUNT(*) FROM sessions");
}

int64_t storage_info(Store& store) {
  int64_t bytes = 0;
  for (const std::string_view sum : {
           // Sessions may share one recording, each knowing the size that it saw last.
           "SELECT SUM(bytes) FROM ("
           "  SELECT MAX(recording_bytes) AS bytes FROM sessions"
           "  GROUP BY COALESCE(recording_path, id))",
           "SELECT SUM(LENGTH(samples)) FROM stored_laps",
           "SELECT SUM(LENGTH(trace) + LENGTH(analysis)) FROM stored_laps",
       }) {
    bytes += store.value<int64_t>(sum).value_or(0);
  }
  return bytes;
}

StoreResult<games::SessionContext> read_captured_context(Store& store,
                                                         std::string_view session_id) {
  return store.value<games::SessionContext>("SELECT captured_context FROM sessions WHERE id = ?1",
                                            session_id);
}

StoreResult<std::optional<std::string>> find_recording_path(Store& store,
                                                            std::string_view session_id) {
  return store.find_value<std::string>(
      "SELECT recording_path FROM sessions WHERE id = ?1 AND recording_path IS NOT NULL",
      session_id);
}

bool is_plausible_session_id(std::string_view id) {
  return !is_blank(id) && id.size() <= max_session_id_bytes;
}

bool names_game_car_and_track(const games::SessionContext& context) {
  return context.game_id && !is_blank(context.car_key.value_or("")) &&
         !is_blank(context.track_key.value_or(""));
}

bool same_game_car_and_track(const games::SessionContext& a, const games::SessionContext& b) {
  return a.game_id == b.game_id && a.car_key == b.car_key && a.track_key == b.track_key;
}

}  // namespace corvane::storage
