/*
 * Checks how values travel into SQLite and back, and how failures are classed, on a new in-memory
 * database for each test. Most tests select a literal or a bound argument and read it back through
 * the typed helpers, so one call covers preparing, binding, stepping and reading.
 */
#include "storage/sqlite/connection.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/testing/results.h"
#include "games/context.h"

namespace corvane::storage::sqlite {
namespace {

using testing::error_of;
using testing::must;

class ConnectionTest : public ::testing::Test {
 protected:
  Connection database = must(Connection::open(":memory:", Access::read_write));
};

// The refused reads are ones where SQLite itself would convert or cut the value: 3000000000 is
// above the int32_t maximum of 2147483647, and -1 has no unsigned form. An INTEGER read as a
// double is the one widening allowed.
TEST_F(ConnectionTest, ReadsColumnsWithoutConverting) {
  EXPECT_EQ(error_of(database.value<std::string>("SELECT 1 AS lap")),
            "cannot read column 0 (lap): expected TEXT, found INTEGER");
  EXPECT_FALSE(database.value<std::string>("SELECT NULL"));
  EXPECT_FALSE(database.value<int64_t>("SELECT 1.0"));
  EXPECT_FALSE(database.value<int32_t>("SELECT 3000000000"));
  EXPECT_FALSE(database.value<size_t>("SELECT -1"));
  EXPECT_FALSE(database.value<double>("SELECT '1'"));
  EXPECT_FALSE(database.value<std::optional<Bytes>>("SELECT 'text'"));
  EXPECT_FALSE(database.value<games::SessionContext>("SELECT '{'"));
  EXPECT_EQ(must(database.value<double>("SELECT 2")), 2.0);
  EXPECT_EQ(error_of(database.value<int>("SELECT 1 WHERE FALSE")), "Query returned no rows");
}

TEST_F(ConnectionTest, BindsAwkwardValuesFaithfully) {
  // The explicit length keeps the zero byte, which would otherwise end the text after "a".
  const std::string with_zero("a\0b", 3);
  EXPECT_EQ(must(database.value<std::string>("SELECT ?1", with_zero)), with_zero);
  // A default view and an empty blob may have a null address, which SQLite would bind as NULL if
  // it were passed on.
  EXPECT_EQ(must(database.value<std::string>("SELECT ?1", std::string_view())), "");
  EXPECT_EQ(must(database.value<Bytes>("SELECT ?1", Bytes())), Bytes());
  EXPECT_TRUE(must(database.value<bool>("SELECT ?1 IS NULL", no_value)));
  // One argument for two placeholders must fail. SQLite would take the unset ?2 as NULL and answer
  // 1.
  EXPECT_FALSE(database.value<int>("SELECT ?1 + ?2 IS NULL", 1));
}

TEST_F(ConnectionTest, TakesAValueOfAnyTypeToBindAgain) {
  for (const std::string_view value :
       {"NULL", "-7", "3.0", "'gt7'", "''", "'a' || char(0) || 'b'", "x'00ff'", "x''"}) {
    Statement row = must(database.query(fmt::format("SELECT {}", value)));
    ASSERT_TRUE(must(row.next()));
    // A blob taken here is a view into the current row, so `row` must stay where it is until the
    // value has been bound again.
    const auto taken = must(row.column<Parameter>(0));
    EXPECT_EQ(must(database.value<std::string>("SELECT typeof(?1) || ' ' || quote(?1)", taken)),
              must(database.value<std::string>(
                  fmt::format("SELECT typeof({0}) || ' ' || quote({0})", value))))
        << value;
  }
}

// quote() turns 0, 1 and NULL alike into TEXT, so that a single std::string read can compare all
// three results.
TEST_F(ConnectionTest, FindsTextAsInstrDoes) {
  for (const std::string_view arguments :
       {"'monza circuit', 'monza'", "'monza', 'za'", "'monza', 'zam'", "'za', 'monza'",
        "'interlagos', ''", "'', ''", "'são paulo', 'ão'", "'são paulo', 'o p'", "12345, 34",
        "'a' || char(0) || 'b', 'b'", "NULL, 'a'", "'a', NULL"}) {
    EXPECT_EQ(
        must(
            database.value<std::string>(fmt::format("SELECT quote(contains_text({}))", arguments))),
        must(database.value<std::string>(fmt::format("SELECT quote(instr({}) > 0)", arguments))))
        << arguments;
  }
}

TEST_F(ConnectionTest, DoesNotStartOverAfterTheLastRow) {
  Statement rows = must(database.query("SELECT 1"));
  EXPECT_TRUE(must(rows.next()));
  EXPECT_FALSE(must(rows.next()));
  EXPECT_FALSE(must(rows.next()));
}

TEST_F(ConnectionTest, TellsRefusedDataFromPassingTrouble) {
  must(database.execute_batch(R"sql(
      CREATE TABLE t (id INTEGER PRIMARY KEY, data NOT NULL);
      CREATE TRIGGER veto BEFORE INSERT ON t WHEN NEW.id = 7 BEGIN SELECT RAISE(ABORT, 'no'); END;
      PRAGMA max_page_count = 4)sql"));
  // In order: a NOT NULL constraint, a text for an integer key, the trigger's veto, and a blob too
  // large for four pages. No insert succeeds, so id 1 stays free and the last case fails for lack
  // of space, not as a duplicate.
  for (const auto& [values, permanent] : {std::pair{"(1, NULL)", true},
                                          {"('x', 1)", true},
                                          {"(7, 1)", false},
                                          {"(1, zeroblob(100000))", false}}) {
    const StoreStatus outcome = database.execute(std::string("INSERT INTO t VALUES ") + values);
    ASSERT_FALSE(outcome) << values;
    EXPECT_EQ(outcome.error().is_permanent(), permanent) << values;
  }
}

}  // namespace
}  // namespace corvane::storage::sqlite
