#include "storage/damage.h"

#include <thread>

#include <gmock/gmock.h>

#include "base/file.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "storage/sqlite/connection.h"

namespace corvane::storage {
namespace {

using ::testing::ElementsAre;
using testing::must;

// A file that SQLite takes for no database at all.
Path not_a_database(const Path& file) {
  must(write_file(file, std::string(4096, '\xff')));
  return file;
}

void read_from(const Path& file) {
  auto connection = sqlite::Connection::open(file, sqlite::Access::read_only);
  if (connection) {
    EXPECT_FALSE(connection->values<std::string>("SELECT name FROM sqlite_master"));
  }
}

// A request that reads a damaged backup before the damaged store must not hide the store's damage.
TEST(DamageScope, KeepsEveryDamagedFileMetOnceAndHandsThemToTheScopeAround) {
  const testing::TempFolder folder;
  const Path backup = not_a_database(folder / "backup.db");
  const Path store = not_a_database(folder / "gt7.db");
  const DamageScope request;
  {
    const DamageScope inner;
    read_from(backup);
    read_from(backup);
    EXPECT_THAT(inner.met(), ElementsAre(backup));
  }
  read_from(store);
  EXPECT_THAT(request.met(), ElementsAre(backup, store));
}

TEST(DamageScope, SeesNothingOfAnotherThread) {
  const testing::TempFolder folder;
  const Path store = not_a_database(folder / "gt7.db");
  const DamageScope scope;
  std::thread([&] { read_from(store); }).join();
  EXPECT_THAT(scope.met(), ElementsAre());
}

}  // namespace
}  // namespace corvane::storage
