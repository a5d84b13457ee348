/*
 * Damages a real store and checks what a restore makes of it. The helpers walk SQLite's page
 * format by hand to zero one leaf of the laps table and report which rowids it held, and the tests
 * work out from those rowids what must survive. The order matters: the archive is exported while
 * the store is sound, the fixture's connection is closed before the page is zeroed, and only then
 * does restore_archive run. Results are read through a newly opened store.
 */
#include <cstdio>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "backup/archive/export.h"
#include "backup/restore/leftovers.h"
#include "backup/restore/restore.h"
#include "base/file.h"
#include "storage/damage.h"
#include "storage/store_rebuild.h"
#include "storage/testing/store_fixture.h"

namespace corvane::backup {
namespace {

using namespace corvane::testing;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Must be large enough that one session's laps outgrow a page: some tests store just these 20, and
// zero_lap_page expects the table's root to be an interior page.
constexpr int laps_per_session = 20;

// Reads at most four bytes, high byte first, as SQLite stores its page fields: 0x0f 0xa0 gives 15
// * 256 + 160 = 4000.
uint32_t big_endian(const Bytes& page, size_t at, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i) {
    value = (value << 8) | page[at + i];
  }
  return value;
}

// Decodes a SQLite varint and moves `at` past it, so that calls can be chained. Each byte gives
// seven bits and its top bit says that another follows: 0x81 0x00 gives 1 * 128 + 0 = 128.
int64_t varint(const Bytes& page, size_t& at) {
  int64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    const uint8_t byte = page[at++];
    // A ninth byte has no continuation bit and gives all eight of its bits: 8 * 7 + 8 = 64.
    if (i == 8) {
      return (value << 8) | byte;
    }
    value = (value << 7) | (byte & 0x7f);
    if ((byte & 0x80) == 0) {
      break;
    }
  }
  return value;
}

// SQLite numbers pages from 1, hence the subtraction: page 3 of 4096 bytes starts at byte 8192.
Bytes read_page(const Path& file, int64_t number, int64_t page_size) {
  Bytes page(static_cast<size_t>(page_size));
  std::FILE* opened = std::fopen(file.c_str(), "rb");
  std::fseek(opened, static_cast<long>((number - 1) * page_size), SEEK_SET);
  EXPECT_EQ(std::fread(page.data(), 1, page.size(), opened), page.size());
  std::fclose(opened);
  return page;
}

// Which child of the root page to zero. With a single cell in the root, first and middle are the
// same leaf.
enum class Leaf { first, middle, last };

// Zeroes a leaf of the laps table, as a failing disk would, and gives the rowids of the laps that
// it held.
std::set<int64_t> zero_lap_page(const Path& file, Leaf which = Leaf::middle) {
  int64_t root = 0;
  int64_t page_size = 0;
  {
    // The inner scope closes this connection before the file is changed behind SQLite's back.
    storage::Store store = must(storage::open(file));
    root = must(store.value<int64_t>(
        "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'stored_laps'"));
    page_size = must(store.value<int64_t>("PRAGMA page_size"));
  }
  // The schema table takes page 1, the one page that begins with the 100-byte file header, so this
  // root's own header starts at byte 0.
  const Bytes interior = read_page(file, root, page_size);
  EXPECT_EQ(interior[0], 0x05) << "the laps span more than one page";
  // An interior page has its cell count at byte 3 and, after a 12-byte header, one two-byte offset
  // for each cell. With 5 cells, middle takes cell 2, whose offset is at byte 16; the cell opens
  // with its child's page number.
  const uint32_t cells = big_endian(interior, 3, 2);
  const uint32_t cell = big_endian(interior, 12 + 2 * (which == Leaf::first ? 0 : cells / 2), 2);
  // The rightmost child is in the page's header, the others in its cells.
  const int64_t leaf =
      which == Leaf::last ? big_endian(interior, 8, 4) : big_endian(interior, cell, 4);

  const Bytes page = read_page(file, leaf, page_size);
  // A table leaf, which holds only while the tree is two levels deep; a deeper one would give
  // another interior page here.
  EXPECT_EQ(page[0], 0x0d);
  std::set<int64_t> rowids;
  for (uint32_t i = 0; i < big_endian(page, 3, 2); ++i) {
    // Leaf offsets follow an 8-byte header. A cell starts with its payload size, which is read
    // only to step over it, and then the rowid.
    size_t at = big_endian(page, 8 + 2 * i, 2);
    varint(page, at);
    rowids.insert(varint(page, at));
  }
  // Opened for update, since a mode that truncates would lose the other pages as well.
  std::FILE* opened = std::fopen(file.c_str(), "r+b");
  std::fseek(opened, static_cast<long>((leaf - 1) * page_size), SEEK_SET);
  const Bytes zeroes(static_cast<size_t>(page_size));
  std::fwrite(zeroes.data(), 1, zeroes.size(), opened);
  std::fclose(opened);
  return rowids;
}

// Only the TEST_P has a parameter. The TEST_F tests must not call GetParam and zero the middle
// leaf by default.
class DamagedStoreRestoreTest : public StoreTest, public ::testing::WithParamInterface<Leaf> {
 protected:
  void add_session_with_laps(const char* id, int64_t started_ms) {
    add_session(id, started_ms);
    for (int number = 1; number <= laps_per_session; ++number) {
      add_lap(id, clean_lap(number, 90000 + number));
    }
  }

  // Each lap as "session/lap", with its rowid.
  std::map<int64_t, std::string> laps_by_rowid() {
    std::map<int64_t, std::string> laps;
    auto rows = must(store.query("SELECT rowid, session_id || '/' || lap_id FROM stored_laps"));
    while (must(rows.next())) {
      laps[must(rows.column<int64_t>(0))] = must(rows.column<std::string>(1));
    }
    return laps;
  }

  std::set<std::string> restored(std::string_view sql) {
    storage::Store restored = must(storage::open_in_data_dir(folder.path()));
    const auto texts = must(restored.values<std::string>(sql));
    return {texts.begin(), texts.end()};
  }

  // Moves the connection into a local that is destroyed at once. The fixture's store cannot be
  // used afterwards, so rows are added and read before this call.
  void close_store() { const storage::Store closing = std::move(store); }

  Path file() const { return folder / "gt7.db"; }

  // Declared before archive_, whose initializer uses it.
  TempFolder elsewhere_;
  Path archive_ = elsewhere_ / "before.gt7backup";
};

TEST_P(DamagedStoreRestoreTest, BuildsTheStoreAnewFromTheBackupAndWhatStillReads) {
  add_session_with_laps("s", 1000);
  add_session_with_laps("t", 2000);
  must(export_archive(folder.path(), archive_, false));
  add_session_with_laps("u", 3000);
  add_session_with_laps("v", 4000);
  // Changed after the export, so the title shows whether the local row or the archived one won.
  run("UPDATE sessions SET title = 'renamed since' WHERE id = 's'");
  // Taken while the table still reads; afterwards nothing else could tell which laps the zeroed
  // rowids stood for.
  const std::map<int64_t, std::string> laps = laps_by_rowid();
  close_store();
  // Occupies the first name for a damaged file, so the restore has to pick ".damaged-2" and leave
  // this one alone.
  must(write_file(Path(file()) += ".damaged", "an earlier damaged file"));

  const std::set<int64_t> zeroed = zero_lap_page(file(), GetParam());
  ASSERT_FALSE(zeroed.empty());
  ASSERT_TRUE(storage::check_store(file()).damaged);

  const RestoreReport report = must(restore_archive(folder.path(), archive_, {}));

  EXPECT_FALSE(storage::check_store(file()).damaged);
  std::set<std::string> expected;
  for (const auto& [rowid, lap] : laps) {
    // A lap survives if its page was spared or the backup has it. On the zeroed leaf, "s/3" comes
    // back from the archive, while "u/3" was added after the export and is lost.
    if (!zeroed.contains(rowid) || lap.starts_with("s/") || lap.starts_with("t/")) {
      expected.insert(lap);
    }
  }
  EXPECT_EQ(restored("SELECT session_id || '/' || lap_id FROM stored_laps"), expected);
  // The lap counts must match the laps that are left: had the leaf held five laps of u, its text
  // would be "u::15".
  EXPECT_EQ(
      restored("SELECT id || ':' || title || ':' || lap_count FROM sessions"),
      (std::set<std::string>{
          "s:renamed since:20", "t::20",
          fmt::format("u::{}",
                      std::ranges::count_if(
                          expected, [](const std::string& lap) { return lap.starts_with("u/"); })),
          fmt::format("v::{}", std::ranges::count_if(
                                   expected,
                                   [](const std::string& lap) { return lap.starts_with("v/"); }))}))
      << "the local rows come first, as a merge keeps them";

  const Path aside = Path(file()) += ".damaged-2";
  EXPECT_TRUE(storage::check_store(aside).damaged);
  EXPECT_EQ(must(read_file(Path(file()) += ".damaged")), "an earlier damaged file");
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".restore-")) << entry.path();
  }
  // The store had 4 session rows and 80 laps, 84 in all. With 10 laps zeroed, the warning must
  // speak of 74 rows read and 10 not.
  EXPECT_THAT(report.warnings,
              Contains(fmt::format("The history was damaged, so it was built anew from the backup "
                                   "and the {} rows of it that could still be read; {} rows could "
                                   "not be read. The damaged file is kept at {}.",
                                   4 + 4 * laps_per_session - zeroed.size(), zeroed.size(),
                                   aside.string())));
  // Only laps of s and t that were on the zeroed leaf count as added, because the rest were
  // salvaged or are in no backup.
  const auto backup_laps_lost = std::ranges::count_if(laps, [&](const auto& lap) {
    return zeroed.contains(lap.first) &&
           (lap.second.starts_with("s/") || lap.second.starts_with("t/"));
  });
  EXPECT_EQ(report.laps_added, static_cast<uint64_t>(backup_laps_lost));
  EXPECT_EQ(report.sessions_added, 0U);

  // Sound now, the next restore merges as ever and adds nothing.
  const RestoreReport again = must(restore_archive(folder.path(), archive_, {}));
  EXPECT_EQ(again.sessions_added + again.laps_added, 0U);
  EXPECT_THAT(again.warnings, Not(Contains(HasSubstr("built anew"))));
  EXPECT_FALSE(path_exists(Path(file()) += ".damaged-3"));
}

TEST_F(DamagedStoreRestoreTest, ReplacesTheChosenSettingsAndKeepsTheirOldCopy) {
  add_session_with_laps("s", 1000);
  must(write_file(folder / "settings.json", R"({"from":"backup"})"));
  must(write_file(folder / "dashboard.json", R"({"from":"backup"})"));
  must(export_archive(folder.path(), archive_, false));
  must(write_file(folder / "settings.json", R"({"from":"here"})"));
  must(write_file(folder / "dashboard.json", R"({"from":"here"})"));
  close_store();
  zero_lap_page(file());

  // No safety archive can hold a store that does not read; the restore goes on all the same.
  const RestoreReport report =
      must(restore_archive(folder.path(), archive_, {.settings = true, .dashboards = false}));

  EXPECT_FALSE(storage::check_store(file()).damaged);
  EXPECT_EQ(must(read_file(folder / "settings.json")), R"({"from":"backup"})");
  EXPECT_EQ(must(read_file(folder / "dashboard.json")), R"({"from":"here"})");
  const auto kept = std::ranges::find_if(report.warnings, [](const std::string& warning) {
    return warning.starts_with("The history is damaged, so settings.json was kept at ");
  });
  // Asserted, as the iterator is dereferenced below.
  ASSERT_NE(kept, report.warnings.end());
  const std::string prefix = "The history is damaged, so settings.json was kept at ";
  const std::string suffix = " rather than in a safety backup.";
  ASSERT_TRUE(kept->ends_with(suffix));
  // The path is what remains of the warning between its fixed beginning and end. Its content shows
  // that the copy was taken before the backup's settings replaced the file.
  const Path copy = kept->substr(prefix.size(), kept->size() - prefix.size() - suffix.size());
  EXPECT_EQ(must(read_file(copy)), R"({"from":"here"})");
}

TEST_F(DamagedStoreRestoreTest, LeavesTheDamagedStoreWhereItWasWhenTheBuildFails) {
  add_session_with_laps("s", 1000);
  must(export_archive(folder.path(), archive_, false));
  close_store();
  zero_lap_page(file());
  // The program's connections close for the replacement; this one stands for a failure there.
  const auto refuse = [](const std::function<Status()>&) -> Status { return fail("held open"); };
  const uint64_t replaced = storage::store_replacements();

  const auto restored = restore_archive(folder.path(), archive_, {}, refuse);

  EXPECT_EQ(restored.error(), "database merge rolled back: held open");
  EXPECT_TRUE(storage::check_store(file()).damaged);
  EXPECT_FALSE(path_exists(Path(file()) += ".damaged"));
  EXPECT_EQ(storage::store_replacements(), replaced);
}

// Covers both places where a child's page number is kept: the root's cells and its header.
INSTANTIATE_TEST_SUITE_P(EachEnd, DamagedStoreRestoreTest,
                         ::testing::Values(Leaf::first, Leaf::middle, Leaf::last));

TEST(RestoreLeftovers, TakeWhatSqliteKeepsBesideAStoreBuiltInAStagingFile) {
  const std::string staging = restore_staging_name();
  for (const std::string& name :
       {staging, staging + "-wal", staging + "-shm", staging + "-journal"}) {
    EXPECT_TRUE(is_restore_leftover("", name)) << name;
  }
  // The live store's own log may hold committed changes, so it must not pass for a leftover.
  EXPECT_FALSE(is_restore_leftover("", "gt7.db-wal"));
}

}  // namespace
}  // namespace corvane::backup
