#include "storage/history.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "base/text.h"
#include "storage/schema.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage::history {
namespace {

constexpr uint32_t max_page_size = 100;

// A WHERE clause with the values for its placeholders. Absent filters are left out of the text.
struct Conditions {
  std::string sql = "TRUE";
  std::vector<sqlite::Parameter> parameters;

  bool none() const { return sql == "TRUE"; }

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
    conditions.add(fmt::format("contains_text({}, ?)", history_search_text),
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
// and the page together, over the entries of `sessions_history` alone. Left to choose, SQLite
// would read a sorted index and look up every row it skips, or sort what another index found.
StoreResult<std::vector<int64_t>> matching_sessions(Store& store, const Conditions& conditions,
                                                    std::string_view direction) {
  auto rows = TRY(
      store.prepare(fmt::format("SELECT rowid FROM sessions INDEXED BY sessions_history WHERE {0} "
                                "ORDER BY started_ms {1}, id {1}",
                                conditions.sql, direction)));
  TRY(rows.bind(conditions.parameters));
  std::vector<int64_t> rowids;
  while (TRY(rows.next())) {
    rowids.push_back(TRY(rows.column<int64_t>(0)));
  }
  return rowids;
}

// Without a filter, the page is read from where it starts.
StoreResult<std::vector<int64_t>> page_of_all(Store& store, std::string_view direction,
                                              uint32_t offset, uint32_t size) {
  return store.values<int64_t>(
      fmt::format("SELECT rowid FROM sessions ORDER BY started_ms {0}, id {0} LIMIT ?1 OFFSET ?2",
                  direction),
      size, offset);
}

// Only the page's own sessions are read whole.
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
  const uint32_t size = std::clamp(query.limit, 1U, max_page_size);
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  SessionPage page;
  std::vector<int64_t> rowids;
  std::span<const int64_t> shown;
  if (conditions.none()) {
    page.total = TRY(count_sessions(store));
    rowids = TRY(page_of_all(store, direction, query.offset, size));
    shown = rowids;
  } else {
    rowids = TRY(matching_sessions(store, conditions, direction));
    page.total = std::ssize(rowids);
    const size_t first = std::min<size_t>(query.offset, rowids.size());
    shown = std::span(rowids).subspan(first, std::min<size_t>(size, rowids.size() - first));
  }
  page.items = TRY(read_page(store, shown, direction));
  TRY(transaction.commit());
  return page;
}

}  // namespace corvane::storage::history
