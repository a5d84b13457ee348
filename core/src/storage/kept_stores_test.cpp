#include "storage/kept_stores.h"

#include <atomic>
#include <functional>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "appdata/layout.h"
#include "base/file.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class KeptStoresTest : public ::testing::Test {
 protected:
  KeptStoresTest() { add_session(must(open(file)), "old"); }

  static void add_session(Store& store, std::string_view id) {
    must(store.execute("INSERT INTO sessions (id, started_ms) VALUES (?1, 0)", id));
  }
  static void add_session(Store&& store, std::string_view id) { add_session(store, id); }

  static std::vector<std::string> sessions(Store& store) {
    return must(store.values<std::string>("SELECT id FROM sessions ORDER BY id"));
  }

  // A mark that only the connection it was made on sees.
  static void mark(Store& store) { must(store.execute_batch("CREATE TEMP TABLE mark (x)")); }
  static bool marked(Store& store) {
    return must(store.value<bool>("SELECT EXISTS (SELECT 1 FROM temp.sqlite_master)"));
  }

  // A store of no sessions in the place of the old one, as a restore puts it.
  void rename_new_store_over() {
    const Path incoming = folder / "incoming.db";
    {
      const Store made = must(open(incoming));
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      must(remove_file(Path(file).concat(suffix)));
    }
    must(rename_file(incoming, file));
  }

  void remove_store_files() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      must(remove_file(Path(file).concat(suffix)));
    }
  }

  TempFolder folder;
  const Path file = folder / appdata::database_file;
  KeptStores kept{2};
};

TEST_F(KeptStoresTest, LendsAConnectionToOneCallerAtATimeAndKeepsAFewBetweenLoans) {
  {
    LentStore first = must(kept.lend(folder.path()));
    mark(*first);
    LentStore second = must(kept.lend(folder.path()));
    EXPECT_FALSE(marked(*second));
    EXPECT_EQ(kept.idle(), 0);
  }
  EXPECT_EQ(kept.idle(), 2);
  {
    // The first went back last, and is lent first.
    LentStore first = must(kept.lend(folder.path()));
    EXPECT_TRUE(marked(*first));
    EXPECT_THAT(sessions(*first), ElementsAre("old"));
    LentStore second = must(kept.lend(folder.path()));
    LentStore third = must(kept.lend(folder.path()));
  }
  // One beyond the limit was closed: the first, given back after the other two.
  EXPECT_EQ(kept.idle(), 2);
  LentStore second = must(kept.lend(folder.path()));
  LentStore third = must(kept.lend(folder.path()));
  EXPECT_FALSE(marked(*second) || marked(*third));
}

TEST_F(KeptStoresTest, KeepsNoConnectionLeftInATransactionNorOneToAStoreItMade) {
  {
    LentStore store = must(kept.lend(folder.path()));
    must(store->execute_batch("BEGIN"));
  }
  EXPECT_EQ(kept.idle(), 0);
  TempFolder empty;
  {
    LentStore made = must(kept.lend(empty.path()));
  }
  EXPECT_EQ(kept.idle(), 0);
  {
    LentStore again = must(kept.lend(empty.path()));
  }
  EXPECT_EQ(kept.idle(), 1);
}

// As a restore or a reset leaves the folder: another store under the name, which a writer holds
// open with a write still in its log. The kept connection to the old file is closed, and leaves
// that log alone.
TEST_F(KeptStoresTest, NeverLendsAConnectionToAFileThatHasBeenReplaced) {
  const std::vector<std::pair<std::string, std::function<void()>>> replacements{
      {"renamed over", [this] { rename_new_store_over(); }},
      {"removed and made again", [this] { remove_store_files(); }},
  };
  for (const auto& [name, replace] : replacements) {
    SCOPED_TRACE(name);
    {
      LentStore old = must(kept.lend(folder.path()));
      mark(*old);
    }
    ASSERT_EQ(kept.idle(), 1);
    replace();
    Store writer = must(open(file));
    add_session(writer, "written");

    LentStore lent = must(kept.lend(folder.path()));
    EXPECT_FALSE(marked(*lent));
    EXPECT_THAT(sessions(*lent), Not(Contains("old")));
    EXPECT_THAT(sessions(*lent), Contains("written"));
    EXPECT_EQ(kept.idle(), 0);
    must(writer.execute("DELETE FROM sessions"));
    add_session(writer, "old");
  }
}

TEST_F(KeptStoresTest, ManyThreadsBorrowReadAndWriteAtOnce) {
  constexpr int threads = 6;
  constexpr int loans = 100;
  std::atomic<int> failures = 0;
  std::vector<std::thread> borrowers;
  for (int t = 0; t < threads; ++t) {
    borrowers.emplace_back([&, t] {
      for (int loan = 0; loan < loans; ++loan) {
        LentStore store = must(kept.lend(folder.path()));
        // Two borrowers of one connection would see each other's row.
        must(store->execute_batch("CREATE TEMP TABLE IF NOT EXISTS borrower (thread)"));
        must(store->execute("INSERT INTO temp.borrower VALUES (?1)", t));
        if (loan % 10 == 0) {
          auto transaction = must(sqlite::Transaction::begin_write(*store));
          add_session(*store, fmt::format("{}-{}", t, loan));
          must(transaction.commit());
        }
        failures += must(store->value<int>("SELECT COUNT(*) FROM temp.borrower")) == 1 ? 0 : 1;
        must(store->execute("DELETE FROM temp.borrower"));
      }
    });
  }
  for (std::thread& borrower : borrowers) {
    borrower.join();
  }
  EXPECT_EQ(failures, 0);
  EXPECT_LE(kept.idle(), 2);
  EXPECT_EQ(sessions(*must(kept.lend(folder.path()))).size(), 1 + threads * loans / 10);
}

}  // namespace
}  // namespace corvane::storage
