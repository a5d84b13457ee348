#include "storage/sessions.h"

#include <mutex>
#include <unordered_map>

#include <boost/mp11/algorithm.hpp>

#include "base/json.h"
#include "base/json/plain_text.h"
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
template <typename Session, typename Context>
StoreStatus scan_session_columns(const sqlite::Statement& row, Session& s, Context& context) {
  return row.scan(s.id, s.started_ms, s.ended_ms, s.car_code, s.car_name, s.category, s.track_name,
                  s.source, s.recording_path, s.laps, s.best_lap_ms, s.driver, s.last_activity_ms,
                  s.status, context, s.title, s.notes, s.favorite, s.excluded_from_stats,
                  s.recording_bytes);
}

constexpr std::string_view catalog_query = R"sql(
    SELECT id, car_name, track_name, context, own FROM session_combinations
    ORDER BY own DESC, started_ms DESC, id DESC)sql";

template <typename Entry, typename Context>
StoreStatus scan_catalog_columns(const sqlite::Statement& row, Entry& entry, Context& context) {
  return row.scan(entry.id, entry.car_name, entry.track_name, context, entry.own);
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

// A JSON value's text, written as it stands.
struct WrittenValue {
  std::string_view text;
};

void json_write(json::Writer& writer, const WrittenValue& value) {
  writer.raw(value.text, true);
}

// The members of a stored context, each as its value's text: named as those of the record, in its
// order, so that a row holding them is written as the row holding the record would be.
struct ContextText {
  WrittenValue game_id;
  WrittenValue car_key;
  WrittenValue vehicle_class_key;
  WrittenValue vehicle_class_name;
  WrittenValue track_key;
  WrittenValue session_type;
  WrittenValue fuel_unit;
  WrittenValue context_origin;
};
JSON_RECORD(ContextText, (game_id, car_key, vehicle_class_key, vehicle_class_name, track_key,
                          session_type, fuel_unit, context_origin))

using ListedSession = SessionColumns<ContextText, std::string_view>;
JSON_RECORD(ListedSession,
            (id, started_ms, ended_ms, car_code, car_name, category, track_name, source,
             recording_path, laps, best_lap_ms, driver, last_activity_ms, status, context, title,
             notes, favorite, excluded_from_stats, recording_bytes),
            flattened("context"))

using ListedCatalogEntry = CatalogColumns<ContextText, std::string_view>;
JSON_RECORD(ListedCatalogEntry, (id, car_name, track_name, context, own), flattened("context"))

// Whether two records have members of the same names in the same order, so that both are written
// alike.
template <typename A, typename B>
constexpr bool same_members() {
  using AMembers = json::detail::Members<A>;
  using BMembers = json::detail::Members<B>;
  if constexpr (boost::mp11::mp_size<AMembers>::value != boost::mp11::mp_size<BMembers>::value) {
    return false;
  } else {
    bool same = true;
    boost::mp11::mp_for_each<boost::mp11::mp_iota<boost::mp11::mp_size<AMembers>>>([&](auto index) {
      same = same && std::string_view(boost::mp11::mp_at_c<AMembers, index>::name) ==
                         boost::mp11::mp_at_c<BMembers, index>::name;
    });
    return same;
  }
}
static_assert(same_members<ContextText, games::SessionContext>());
static_assert(same_members<ListedSession, StoredSession>());
static_assert(same_members<ListedCatalogEntry, SessionCatalogEntry>());

bool take_prefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) {
    return false;
  }
  text.remove_prefix(prefix.size());
  return true;
}

// The value at the start of `text` if it is one that reading it as a `T` and writing it again
// gives back byte for byte: a null where `T` may be missing, or a text of plain characters (one of
// the names, for an enumeration). Nothing for any other.
template <typename T>
std::optional<std::string_view> take_written_value(std::string_view& text) {
  if constexpr (sqlite::is_optional<T>) {
    if (text.starts_with("null")) {
      const std::string_view null = text.substr(0, 4);
      text.remove_prefix(4);
      return null;
    }
    return take_written_value<typename T::value_type>(text);
  } else {
    static_assert(std::same_as<T, std::string> || json::Enum<T>,
                  "a context member of another type needs its own check here");
    if (!text.starts_with('"')) {
      return std::nullopt;
    }
    const size_t plain = json::detail::plain_prefix(text.substr(1));
    if (text.size() < plain + 2 || text[plain + 1] != '"') {
      return std::nullopt;
    }
    if constexpr (json::Enum<T>) {
      if (!json::enum_named<T>(text.substr(1, plain))) {
        return std::nullopt;
      }
    }
    const std::string_view value = text.substr(0, plain + 2);
    text.remove_prefix(value.size());
    return value;
  }
}

// Takes a stored context apart into `members` where its text is the one that json::write gives for
// the record it reads as: every member in order, compact, each value as `take_written_value` takes
// it. Older rows, and texts edited by hand, may be in any other form, and are read instead.
bool take_apart_as_written(std::string_view text, ContextText& members) {
  using Record = games::SessionContext;
  using RecordMembers = json::detail::Members<Record>;
  using TextMembers = json::detail::Members<ContextText>;
  bool sound = take_prefix(text, "{");
  boost::mp11::mp_for_each<boost::mp11::mp_iota<boost::mp11::mp_size<RecordMembers>>>(
      [&](auto index) {
        using Described = boost::mp11::mp_at_c<RecordMembers, index>;
        using Taken = boost::mp11::mp_at_c<TextMembers, index>;
        constexpr std::string_view key =
            json::detail::member_layout<Record, Described>.written_key();
        sound = sound && (index == 0 || take_prefix(text, ",")) && take_prefix(text, key);
        if (!sound) {
          return;
        }
        const auto value = take_written_value<json::detail::MemberType<Record, Described>>(text);
        sound = value.has_value();
        (members.*Taken::pointer).text = value.value_or("");
      });
  return sound && text == "}";
}

// Writes the rows of `rows` as an array, each scanned by `scan` into a `Listed` whose context is
// its text taken apart, or, where that text is not as written, into a `Stored` whose context is
// read from it. `scan` scans every column but the context, which goes into its last argument.
template <typename Listed, typename Stored, typename Scan>
StoreStatus write_rows(sqlite::Statement& rows, int context_column, json::Writer& writer,
                       Scan scan) {
  Listed listed;
  Stored read;
  std::string read_text;
  writer.begin_array();
  while (TRY(rows.next())) {
    std::string_view context_text = TRY(rows.column<std::string_view>(context_column));
    if (take_apart_as_written(context_text, listed.context)) {
      TRY(scan(rows, listed, context_text));
      writer.value(listed);
    } else {
      TRY(scan(rows, read, read_text));
      TRY(read_contexts().read(rows, context_column, read_text, read.context));
      writer.value(read);
    }
  }
  writer.end_array();
  return {};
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

StoreStatus write_sessions(Store& store, json::Writer& writer) {
  auto rows = TRY(store.query(session_query(newest_first)));
  return write_rows<ListedSession, StoredSession>(
      rows, context_column, writer, [](const sqlite::Statement& row, auto& session, auto& context) {
        return scan_session_columns(row, session, context);
      });
}

StoreStatus for_each_catalog_entry(Store& store,
                                   const std::function<void(const SessionCatalogEntry&)>& visit) {
  auto rows = TRY(store.query(catalog_query));
  SessionCatalogEntry entry;
  std::string context_text;
  while (TRY(rows.next())) {
    TRY(scan_catalog_columns(rows, entry, context_text));
    TRY(read_contexts().read(rows, catalog_context_column, context_text, entry.context));
    visit(entry);
  }
  return {};
}

StoreStatus write_catalog(Store& store, json::Writer& writer) {
  auto rows = TRY(store.query(catalog_query));
  return write_rows<ListedCatalogEntry, SessionCatalogEntry>(
      rows, catalog_context_column, writer,
      [](const sqlite::Statement& row, auto& entry, auto& context) {
        return scan_catalog_columns(row, entry, context);
      });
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
