#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "appdata/layout.h"
#include "base/file.h"
#include "bridge/dispatch.h"
#include "engine/storage/storage_thread.h"
#include "engine/testing/event_log.h"
#include "logging/log_file.h"
#include "storage/damage.h"
#include "storage/testing/store_fixture.h"

namespace corvane::bridge {
namespace {

using ::testing::ElementsAre;
using testing::error_of;
using ::testing::HasSubstr;
using testing::must;

constexpr int laps = 13;

// A store of one session, with the storage thread of a running program on it, whose window
// listens.
class DamagedStore : public testing::StoreTest {
 protected:
  DamagedStore() {
    add_session("s");
    for (int lap = 1; lap <= laps; ++lap) {
      add_analysed_lap("s", lap, testing::steady_trace(90000 + lap * 100, 1801));
    }
    // All of it in the file itself, which is what gets damaged.
    run("PRAGMA wal_checkpoint(TRUNCATE)");
    storage_.emplace(file(), events_);
    storage_->send(engine::storage_msg::Snapshot{});
    // The store is open before it is damaged.
    must(barrier());
  }

  Status barrier() {
    auto [answer, answered] = make_channel<Status>(1);
    storage_->send(engine::storage_msg::Barrier{std::move(answer)});
    return answered.receive().value();
  }

  Path file() const { return folder.path() / appdata::database_file; }

  // Writes `byte` over one page of the file, as a failing disk or another program may.
  void spoil_page(int64_t page, char byte) {
    const int64_t size = must(store.value<int64_t>("PRAGMA page_size"));
    std::fstream stream(file(), std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(page * size);
    const std::string spoilt(static_cast<size_t>(size), byte);
    stream.write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
    ASSERT_TRUE(stream.flush());
  }

  // A page that holds the start of a lap's samples: the first page of a row's overflow, as its
  // blobs follow its small columns.
  int64_t samples_page() {
    return must(store.value<int64_t>(
               "SELECT pageno FROM dbstat WHERE name = 'stored_laps' AND pagetype = 'overflow' "
               "AND path LIKE '%+000000' ORDER BY pageno LIMIT 1 OFFSET ?1",
               laps / 2)) -
           1;
  }

  Reply ask(std::string_view method, std::string_view params) {
    return dispatch(method, must(json::parse(params)), folder.path(), {}).value();
  }

  // The notices told by the time the program has stopped.
  std::vector<engine::notice::Error> told() {
    storage_.reset();
    return events_.notices<engine::notice::Error>();
  }

  engine::testing::EventLog events_;
  std::optional<engine::StorageThread> storage_;
};

TEST_F(DamagedStore, RequestsThatMeetADamagedPageAreToldOnceWhatTheCheckFound) {
  const Path log = must(logging::init(folder / appdata::logs_folder));
  spoil_page(samples_page(), '\0');

  std::vector<std::string> failed;
  for (int lap = 1; lap <= laps; ++lap) {
    const std::string params = R"({"sessionId":"s","lap":)" + std::to_string(lap) + "}";
    if (const Reply samples = ask("lap_samples", params); !samples) {
      EXPECT_THAT(samples.error(), HasSubstr("malformed"));
      failed.push_back(params);
    }
  }
  ASSERT_FALSE(failed.empty()) << "the page spoilt held no lap's samples";
  EXPECT_FALSE(ask("lap_samples", failed.front()));

  const auto notices = told();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].key, "history.damaged");
  EXPECT_FALSE(notices[0].detail.empty());
  const std::string written = must(read_file(log));
  EXPECT_THAT(written, HasSubstr("the request lap_samples met damage in the store"));
  EXPECT_THAT(written, HasSubstr("found damage: "));
}

TEST_F(DamagedStore, AFileThatIsNoLongerADatabaseIsToldOnce) {
  spoil_page(0, '\xff');
  for (int asked = 0; asked < 2; ++asked) {
    EXPECT_THAT(ask("list_sessions", "{}").error(), HasSubstr("not a database"));
  }
  const auto notices = told();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].key, "history.damaged");
}

// A program that starts on a damaged store fails its writes as for any store that fails, and tells
// of the damage once, whatever meets it next.
TEST_F(DamagedStore, AStartOnADamagedStoreIsToldOnceWithTheRequestsThatMeetItAfter) {
  const Path log = must(logging::init(folder / appdata::logs_folder));
  storage_.reset();
  spoil_page(0, '\xff');
  storage_.emplace(file(), events_);
  storage_->send(engine::storage_msg::Snapshot{});
  for (int attempt = 0; attempt < 2; ++attempt) {
    storage_->send(engine::storage_msg::Session{.id = "s", .track = "Spa"});
    EXPECT_THAT(error_of(barrier()), HasSubstr("not a database"));
  }
  EXPECT_FALSE(ask("list_sessions", "{}"));
  const auto notices = told();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].key, "history.damaged");
  const std::string written = must(read_file(log));
  EXPECT_THAT(written, HasSubstr("opening the store met damage"));
  EXPECT_THAT(written, HasSubstr("the request list_sessions met damage"));
}

// The check has the last word: damage reported of a sound store is not told as damage.
TEST_F(DamagedStore, ACheckThatFindsNoDamageSaysSo) {
  storage::report_damage(file(), "a test");
  storage::report_damage(file(), "a test");
  const auto notices = told();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].key, "history.damageNotFound");
}

TEST_F(DamagedStore, DamageInAnotherStoreIsNotThisOnesToTell) {
  const testing::TempFolder elsewhere;
  storage::report_damage(elsewhere / appdata::database_file, "a test");
  EXPECT_THAT(told(), ElementsAre());
}

}  // namespace
}  // namespace corvane::bridge
