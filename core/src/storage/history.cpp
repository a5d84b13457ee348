#include "storage/history.h"

#include <algorithm>
#include <span>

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

// Every matching session in the order of the sort, as rowids: the filters run once, for the count
// and the page together.
StoreResult<std::vector<int64_t>> matching_sessions(Store& store, const Conditions& conditions,
                                                    std::string_view direction) {
  auto rows = TRY(store.prepare(
      fmt::format("SELECT rowid FROM sessions WHERE {0} ORDER BY started_ms {1}, id {1}",
                  conditions.sql, direction)));
  TRY(rows.bind(conditions.parameters));
  std::vector<int64_t> rowids;
  while (TRY(rows.next())) {
    rowids.push_back(TRY(rows.column<int64_t>(0)));
  }
  return rowids;
}

// Only the page's own sessions have their laps counted.
StoreResult<std::vector<StoredSession>> read_page(Store& store, std::span<const int64_t> rowids,
                                                  std::string_view direction) {
  if (rowids.empty()) {
    return std::vector<StoredSession>();
  }
  std::string placeholders(2 * rowids.size() - 1, ',');
  for (size_t i = 0; i < placeholders.size(); i += 2) {
    placeholders[i] = '?';
  }
  auto rows = TRY(store.prepare(session_query(fmt::format(
      "WHERE s.rowid IN ({0}) ORDER BY s.started_ms {1}, s.id {1}", placeholders, direction))));
  TRY(rows.bind(std::vector<sqlite::Parameter>(rowids.begin(), rowids.end())));
  return rows.read_all(read_session_row);
}

}  // namespace

StoreResult<SessionPage> query_sessions(Store& store, const SessionQuery& query) {
  const Conditions conditions = TRY(conditions_for(query.filters));
  if (query.sort != "newest" && query.sort != "oldest") {
    return fail(invalid_query);
  }
  const std::string_view direction = query.sort == "newest" ? "DESC" : "ASC";
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  const std::vector<int64_t> matching = TRY(matching_sessions(store, conditions, direction));
  const size_t first = std::min<size_t>(query.offset, matching.size());
  const size_t size =
      std::min<size_t>(std::clamp(query.limit, 1U, max_page_size), matching.size() - first);
  SessionPage page;
  page.total = std::ssize(matching);
  page.items = TRY(read_page(store, std::span(matching).subspan(first, size), direction));
  TRY(transaction.commit());
  return page;
}

}  // namespace corvane::storage::history
