/*
 * Builds a data folder with the program's own writers, then checks that it passes untouched and
 * that a single damaged file gives a single problem with that file's name in it. Both tests start
 * from lay_out; the second applies one row of a table of damages to a fresh folder each time.
 */
#include "data_folder_check.h"

#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appdata/layout.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "engine/storage/journal.h"
#include "recorder/writer.h"
#include "storage/live_session.h"
#include "storage/store.h"

namespace corvane::endurance {
namespace {

using corvane::testing::must;
using corvane::testing::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// SQLite's default page size. Used as the offset too, it makes the damage cover bytes 4096 to
// 8191, the second page, and leaves the first page with the database header as it was.
constexpr int64_t store_page_bytes = 4096;

Path recording_in(const Path& folder) {
  return folder / appdata::recordings_folder / "session-1.gt7rec";
}

// As a run leaves it: a store of some pages, a document with a backup copy and a half-written
// temporary file, a journal, a recording.
void lay_out(const Path& folder) {
  {
    // The inner scope ends the store's life before a test overwrites or checks the file.
    storage::Store store = must(storage::open(folder / appdata::database_file));
    for (int session = 0; session < 100; ++session) {
      must(storage::ensure_session_row(store, fmt::format("session-{}", session)));
    }
  }
  must(write_file(folder / appdata::settings_file, R"({"wizardDone":true})"));
  must(write_file(folder / "settings.bak1", "{}"));
  // Cut JSON on purpose: the intact folder must pass with it, which shows that temporary files are
  // not read as documents.
  must(write_file(folder / "settings.json.tmp", R"({"wizardD)"));
  must(engine::Journal(folder / appdata::database_file)
           .save({engine::storage_msg::End{"session-1"}}));
  must(create_folder(folder / appdata::recordings_folder));
  must(std::move(must(recorder::RecordingWriter::create(recording_in(folder), {}))).finish());
}

// Opening for both reading and writing keeps the existing content; with out alone the file would
// be emptied first.
void overwrite(const Path& file, int64_t offset, std::string_view bytes) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(offset);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(DataFolder, AsARunLeavesItPasses) {
  const TempFolder folder;
  lay_out(folder.path());
  EXPECT_THAT(damaged_files(folder.path()), IsEmpty());
}

// ElementsAre with one matcher demands exactly one problem, so a damage that two checks both
// report fails the test as surely as one that none reports.
TEST(DataFolder, EachDamageIsNamed) {
  struct Damage {
    std::string_view what;
    std::function<void(const Path&)> done;
    std::string_view named;
  };
  const Damage damages[] = {
      {"a page of the store overwritten",
       [](const Path& folder) {
         overwrite(folder / appdata::database_file, store_page_bytes,
                   std::string(store_page_bytes, 'Z'));
       },
       "gt7.db"},
      {"a document cut short",
       [](const Path& folder) {
         must(write_file(folder / appdata::settings_file, R"({"wizardDone":tr)"));
       },
       "settings.json"},
      {"a backup copy that is not JSON",
       [](const Path& folder) { must(write_file(folder / "settings.bak1", "[1,")); },
       "settings.bak1"},
      {"a journal cut short",
       [](const Path& folder) { must(write_file(folder / appdata::journal_file, R"([{"End")")); },
       "journal"},
      {"a recording cut inside its head",
       [](const Path& folder) { must(write_file(recording_in(folder), "GT7R")); },
       "session-1.gt7rec"},
      {"a rejected write cut short",
       [](const Path& folder) {
         must(write_file(folder / "gt7.rejected.jsonl", "{\"End\":{\"id\":\"a\"}}\n{\"E"));
       },
       "gt7.rejected.jsonl"},
  };
  // A new folder for each row keeps the damages from adding up.
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const TempFolder folder;
    lay_out(folder.path());
    damage.done(folder.path());
    EXPECT_THAT(damaged_files(folder.path()), ElementsAre(HasSubstr(damage.named)));
  }
}

}  // namespace
}  // namespace corvane::endurance
