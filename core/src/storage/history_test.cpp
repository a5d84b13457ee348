/*
 * Runs history::query_sessions against small stores. One test sends a table of JSON requests to a
 * store of four sessions and compares the page's ids and the total with a short string. The other
 * changes the sessions step by step and compares the unfiltered total, which comes from
 * count_sessions, with a count of the table.
 */
#include "storage/history.h"

#include <functional>

#include <gtest/gtest.h>

#include "storage/live_session.h"
#include "storage/maintenance.h"
#include "storage/schema.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

using HistoryTest = StoreTest;

// Each total counts every match of its filters, whatever the page shows of them.
TEST_F(HistoryTest, FiltersSortsAndPages) {
  add_session("a", 10);
  // b and c start at the same time, so the id breaks the tie: newest first gives dcba, oldest
  // first abcd.
  add_session("b", 20);
  add_session("c", 20, games::context_keys(games::GameId::f1, 0, "McLaren", "Spa"));
  // Without a gameId in its context, json_extract gives NULL and d drops out of the game filter:
  // acc matches a and b alone.
  add_session("d", 30, {});
  // The percent sign proves the search a plain substring: it finds a alone, where a LIKE wildcard
  // would match all four.
  run(R"sql(
      UPDATE sessions SET title = 'WET 100%', favorite = 1 WHERE id = 'a';
      UPDATE sessions SET source = 'imported', driver = 'Ana' WHERE id = 'd')sql");

  // With oldest, offset 1 and limit 2, abcd gives "bc of 4". Limit 0 is raised to 1, and an offset
  // past the end empties the page but not the total. An empty origin is present yet unknown, so it
  // fails, unlike an absent one.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({})", "dcba of 4"},
      {R"({"sort":"oldest","offset":1,"limit":2})", "bc of 4"},
      {R"({"limit":0})", "d of 4"},
      {R"({"offset":4294967295})", " of 4"},
      {R"({"filters":{"search":"  ","origin":"all","favoritesOnly":false},"offset":3})", "a of 4"},
      {R"({"filters":{"gameId":"acc"},"limit":1})", "b of 2"},
      {R"({"filters":{"carKey":"acc:car:ferrari 296"},"sort":"oldest","limit":1})", "a of 2"},
      {R"({"filters":{"trackKey":"f1:track:spa"}})", "c of 1"},
      {R"({"filters":{"sessionType":"race"},"offset":1})", "a of 2"},
      {R"({"filters":{"fromMs":20},"limit":1})", "d of 3"},
      {R"({"filters":{"toMs":20},"offset":5})", " of 3"},
      {R"({"filters":{"fromMs":30,"toMs":10}})", " of 0"},
      {R"({"filters":{"search":"296 mon"},"limit":2})", "dc of 4"},
      {R"({"filters":{"search":"r","gameId":"acc","favoritesOnly":true}})", "a of 1"},
      {R"({"filters":{"search":"FERRARI","origin":"own"},"limit":1})", "c of 3"},
      {R"({"filters":{"search":" wet "}})", "a of 1"},
      {R"({"filters":{"search":"%"}})", "a of 1"},
      {R"({"filters":{"search":"ANA"}})", "d of 1"},
      {R"({"filters":{"search":"' OR 1=1 --"}})", " of 0"},
      {R"({"filters":{"gameId":"acc","sessionType":"race","fromMs":20,"toMs":20}})", "b of 1"},
      {R"({"filters":{"carKey":"f1:car:mclaren","trackKey":"f1:track:spa"}})", "c of 1"},
      {R"({"filters":{"favoritesOnly":true,"origin":"all"}})", "a of 1"},
      {R"({"filters":{"origin":"own"},"limit":1})", "c of 3"},
      {R"({"filters":{"origin":"imported"}})", "d of 1"},
      {R"({"filters":{"origin":""}})", invalid_query},
      {R"({"sort":"ASC; DROP TABLE sessions"})", invalid_query},
  };
  for (const auto& [request, expected] : cases) {
    const auto page = history::query_sessions(store, must(json::read<SessionQuery>(request)));
    std::string ids;
    for (const StoredSession& session : page.value_or(SessionPage()).items) {
      ids += session.id;
    }
    EXPECT_EQ(page ? fmt::format("{} of {}", ids, page->total) : error_of(page), expected)
        << request;
  }
}

// Without a filter the total is the count that the store keeps beside its sessions, not a count of
// them: it must agree with them after every way a session comes or goes, and after a copy that
// was written without the store's triggers is put in its place.
TEST_F(HistoryTest, TheWholeHistorysTotalAgreesWithItsSessions) {
  const Path copy = folder / "copy.db";
  // The steps build on each other, so their order matters. The count should run 3, 4, 4, 3, 3, 5,
  // 0.
  const std::vector<std::pair<std::string_view, std::function<void()>>> steps{
      {"sessions added",
       [&] {
         add_session("a", 10);
         add_session("b", 20);
         add_session("c", 30);
       }},
      {"a live session begun", [&] { must(ensure_session_row(store, "live")); }},
      {"the same begun again", [&] { must(ensure_session_row(store, "live")); }},
      {"a session deleted", [&] { must(delete_session(store, "b")); }},
      {"an unknown session deleted", [&] { std::ignore = delete_session(store, "none"); }},
      {"a copy written to without triggers, then opened",
       [&] {
         must(write_backup_copy(store, copy));
         store = must(Store::open(copy, sqlite::Access::read_write));
         // This reaches the copy, since store was replaced above. It holds a, c and live, loses a
         // and gains three, so a total carried over as 3 would not match the 5 rows.
         run("DELETE FROM sessions WHERE id = 'a';"
             "INSERT INTO sessions (id, started_ms) VALUES ('x', 1), ('y', 2), ('z', 3)");
         store = must(open(copy));
       }},
      {"every session deleted", [&] { run("DELETE FROM sessions"); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    EXPECT_EQ(must(history::query_sessions(store, {})).total, count("sessions")) << what;
  }
}

}  // namespace
}  // namespace corvane::storage
