#include "storage/history.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage::history {
namespace {

constexpr uint32_t max_page_size = 100;

// A WHERE clause with the values for its placeholders. Absent filters are left out of the text, so
// that SQLite can pick an index for those that are present.
struct Conditions {
  std::string sql = "TRUE";
  std::vector<sqlite::Parameter> parameters;

  void add(std::string_view condition) { sql.append(" AND ").append(condition); }

  template <typename T>
  void add(std::string_view condition, const std::optional<T>& value) {
    if (value) {
      add(condition);
      parameters.push_back(sqlite::to_parameter(*value));
    }
  }
};

StoreResult<Conditions> conditions_for(const SessionFilters& filters) {
  Conditions conditions;
  conditions.add("json_extract(context, '$.gameId') = ?", filters.game_id);
  conditions.add("json_extract(context, '$.carKey') = ?", filters.car_key);
  conditions.add("json_extract(context, '$.trackKey') = ?", filters.track_key);
  conditions.add("json_extract(context, '$.sessionType') = ?", filters.session_type);
  conditions.add("started_ms >= ?", filters.from_ms);
  conditions.add("started_ms <= ?", filters.to_ms);
  if (!is_blank(filters.search)) {
    conditions.add(
        "instr(lower(title || ' ' || car_name || ' ' || track_name || ' ' || notes || ' ' ||"
        "            COALESCE(driver, '')), ?) > 0",
        std::optional(to_lower(trim(filters.search))));
  }
  if (filters.favorites_only) {
    conditions.add("favorite = 1");
  }
  if (filters.origin == "own") {
    conditions.add("source = 'live' AND driver IS NULL");
  } else if (filters.origin == "imported") {
    conditions.add("source = 'imported'");
  } else if (filters.origin && filters.origin != "all") {
    return fail(invalid_query);
  }
  return conditions;
}

StoreResult<int64_t> count_sessions(Store& store, const Conditions& conditions) {
  auto count = TRY(store.prepare("SELECT COUNT(*) FROM sessions WHERE " + conditions.sql));
  TRY(count.bind(conditions.parameters));
  TRY(count.next());
  return count.column<int64_t>(0);
}

StoreResult<std::vector<StoredSession>> read_page(Store& store, Conditions conditions,
                                                  const SessionQuery& query) {
  // The page is chosen first, so that only its own sessions have their laps counted.
  auto rows = TRY(store.prepare(session_query(
      fmt::format("WHERE s.id IN (SELECT id FROM sessions WHERE {0} ORDER BY started_ms {1}, id {1}"
                  "               LIMIT ? OFFSET ?) "
                  "ORDER BY s.started_ms {1}, s.id {1}",
                  conditions.sql, query.sort == "newest" ? "DESC" : "ASC"))));
  conditions.parameters.emplace_back(int64_t{std::clamp(query.limit, 1U, max_page_size)});
  conditions.parameters.emplace_back(int64_t{query.offset});
  TRY(rows.bind(conditions.parameters));
  return rows.read_all(read_session_row);
}

}  // namespace

StoreResult<SessionPage> query_sessions(Store& store, const SessionQuery& query) {
  const Conditions conditions = TRY(conditions_for(query.filters));
  if (query.sort != "newest" && query.sort != "oldest") {
    return fail(invalid_query);
  }
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  SessionPage page;
  page.total = TRY(count_sessions(store, conditions));
  page.items = TRY(read_page(store, conditions, query));
  TRY(transaction.commit());
  return page;
}

}  // namespace corvane::storage::history
