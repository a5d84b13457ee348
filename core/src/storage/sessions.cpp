#include "storage/sessions.h"

#include <mutex>
#include <unordered_map>

#include "base/text.h"

namespace corvane::storage {
namespace {

constexpr size_t max_session_id_bytes = 1024;
constexpr std::string_view newest_first = "ORDER BY s.started_ms DESC, s.id DESC";

// Where the stored context stands in the rows of `session_query` and of the catalogue.
constexpr int context_column = 14;
constexpr int catalog_context_column = 3;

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

// The records of the stored contexts read so far, by their text, kept for the program's life: a
// driver keeps a car and a track for many sessions, so a history holds far fewer contexts than
// sessions, and the lists that hold them all are asked for again at every lap. A text always reads
// as the same record, so what is kept never goes stale; a text that does not read is not kept. At
// most `most_kept` are, and all are forgotten when there are that many.
class ReadContexts {
 public:
  static constexpr size_t most_kept = 4096;

  StoreStatus read(const sqlite::Statement& row, int column, std::string_view text,
                   games::SessionContext& context) {
    {
      const std::lock_guard lock(mutex_);
      if (const auto known = read_.find(text); known != read_.end()) {
        context = known->second;
        return {};
      }
    }
    context = TRY(row.column<games::SessionContext>(column));
    const std::lock_guard lock(mutex_);
    if (read_.size() >= most_kept) {
      read_.clear();
    }
    read_.emplace(text, context);
    return {};
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, games::SessionContext, TextHash, std::equal_to<>> read_;
};

// Never destroyed, so that no thread still reading at the program's end finds it gone.
ReadContexts& read_contexts() {
  static auto* const contexts = new ReadContexts;
  return *contexts;
}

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
  while (TRY(rows.next())) {
    TRY(scan_session_columns(rows, session, context_text));
    TRY(read_contexts().read(rows, context_column, context_text, session.context));
    visit(session);
  }
  return {};
}

StoreStatus for_each_catalog_entry(Store& store,
                                   const std::function<void(const SessionCatalogEntry&)>& visit) {
  auto rows = TRY(store.query(R"sql(
      SELECT id, car_name, track_name, context, own FROM session_combinations
      ORDER BY own DESC, started_ms DESC, id DESC)sql"));
  SessionCatalogEntry entry;
  std::string context_text;
  while (TRY(rows.next())) {
    TRY(rows.scan(entry.id, entry.car_name, entry.track_name, context_text, entry.own));
    TRY(read_contexts().read(rows, catalog_context_column, context_text, entry.context));
    visit(entry);
  }
  return {};
}

StoreResult<std::vector<SessionCatalogEntry>> session_catalog(Store& store) {
  std::vector<SessionCatalogEntry> entries;
  TRY(for_each_catalog_entry(store,
                             [&](const SessionCatalogEntry& entry) { entries.push_back(entry); }));
  return entries;
}

StoreResult<int64_t> count_catalog_entries(Store& store) {
  return store.value<int64_t>("SELECT COUNT(*) FROM session_combinations");
}

StoreResult<int64_t> count_sessions(Store& store) {
  return store.value<int64_t>("SELECT sessions FROM storage_totals");
}

int64_t recordings_bytes(Store& store) {
  return store.value<int64_t>("SELECT recordings_bytes FROM storage_totals").value_or(0);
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
