#include "engine/storage/writer.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "analysis/trace_blob.h"
#include "base/testing/file_size_limit.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/text.h"
#include "engine/testing/event_log.h"
#include "session/testing/driver.h"
#include "storage/laps.h"
#include "storage/race_history.h"
#include "storage/sample_blob.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::engine {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

storage_msg::Lap driven_lap(const std::string& lap_id) {
  session::testing::Driver driver;
  driver.drive_lap(30'000);
  const session::LapRecord& record = driver.session.laps.back();
  storage_msg::Lap write{.id = "s", .lap = record.summary, .samples = {record.samples}};
  write.trace.pair = session::take_lap_trace(driver.session, record.summary.lap_id);
  write.lap.lap_id = lap_id;
  return write;
}

class Writer : public ::testing::Test {
 protected:
  void restart(Milliseconds busy_timeout = storage::Store::busy_timeout) {
    writer.emplace(store_path, events, unsaved_tracks, busy_timeout);
  }

  Status write(StorageMsg message) {
    writer->enqueue(std::move(message));
    return writer->process_queue();
  }

  storage::Store store() { return must(storage::open(store_path)); }

  // A trigger's veto counts as passing, like a lock, but comes without the wait.
  void refuse_laps() {
    must(
        store().execute_batch("CREATE TRIGGER refuse BEFORE INSERT ON stored_laps "
                              "BEGIN SELECT RAISE(ABORT, 'not now'); END"));
  }
  void accept_laps() { must(store().execute_batch("DROP TRIGGER refuse")); }

  std::vector<storage::StoredLap> stored_laps() {
    storage::Store open = store();
    return must(storage::list_laps_with_blobs(open, "s"));
  }

  std::vector<std::string> journaled_laps() {
    std::vector<std::string> lap_ids;
    for (const StorageMsg& write : must(Journal(store_path).load())) {
      if (const auto* lap = std::get_if<storage_msg::Lap>(&write)) {
        lap_ids.push_back(lap->lap.lap_id);
      }
    }
    return lap_ids;
  }

  // The notices since the last call: persistence as "<state> <lap or session> <pending>", with
  // " in memory" for writes that only memory holds, errors as "<key>: <detail>".
  std::vector<std::string> reports() {
    std::vector<std::string> lines;
    for (const Notice& said : events.all_notices()) {
      if (const auto* error = std::get_if<notice::Error>(&said)) {
        lines.push_back(fmt::format("{}: {}", error->key, error->detail));
      } else if (const auto* saved = std::get_if<notice::Persistence>(&said)) {
        lines.push_back(fmt::format("{} {} {}{}", json::name_of(saved->state),
                                    saved->lap_id.value_or(saved->session_id), saved->pending,
                                    saved->held_in_memory ? " in memory" : ""));
      }
    }
    events.clear();
    return lines;
  }

  corvane::testing::TempFolder folder;
  Path store_path = folder / "gt7.db";
  Path journal = folder / "gt7.pending.json";
  testing::EventLog events;
  std::shared_ptr<track::UnsavedTracks> unsaved_tracks = std::make_shared<track::UnsavedTracks>();
  std::optional<StorageWriter> writer{std::in_place, store_path, events, unsaved_tracks};
};

TEST_F(Writer, JournaledWritesSurviveAKillAndComeBeforeNewOnes) {
  must(write(storage_msg::Session{.id = "s", .track = "first"}));
  refuse_laps();
  EXPECT_EQ(error_of(write(driven_lap("lap"))), "not now");
  EXPECT_FALSE(write(storage_msg::Track{"s", "journaled"}));
  writer->answer_snapshot();
  EXPECT_THAT(reports(), ElementsAre("saved s 0", "error lap 1", "error lap 2", "error lap 2"));
  EXPECT_THAT(journaled_laps(), ElementsAre("lap"));

  accept_laps();
  restart();
  must(write(storage_msg::Track{"s", "newest"}));
  EXPECT_THAT(reports(), ElementsAre("saved lap 2", "saved s 1", "saved s 0"));
  EXPECT_FALSE(path_exists(journal));
  EXPECT_TRUE(stored_laps().at(0).samples && stored_laps().at(0).trace);
  storage::Store open = store();
  EXPECT_EQ(must(storage::require_session(open, "s")).track_name, "newest");
  EXPECT_EQ(must(storage::require_session(open, "s")).status, "interrupted");
}

// The race tracker stores the standings every few seconds: those saves, and those of the race's
// events, tell the windows that their lists of the history are still as they were.
TEST_F(Writer, TellsTheSavesOfTheRaceFromThoseThatTheListsShow) {
  const session::RaceObservation standings{.observed_at_ms = 5, .position = 3};
  const StorageMsg writes[] = {
      storage_msg::Session{.id = "s", .track = "Spa"},
      storage_msg::Race{"s", {.observation = standings}},
      storage_msg::Race{"s", {.events = {{.id = "pit", .at_ms = 6}}, .observation = standings}},
      driven_lap("one"),
      storage_msg::End{"s"},
  };
  for (const StorageMsg& message : writes) {
    must(write(message));
  }
  std::vector<bool> race_only;
  for (const notice::Persistence& saved : events.notices<notice::Persistence>()) {
    race_only.push_back(saved.race_only);
  }
  EXPECT_THAT(race_only, ElementsAre(false, true, true, false, false));
  EXPECT_THAT(event_to_json(events.notices<notice::Persistence>().at(1)),
              HasSubstr(R"("raceOnly":true})"));
}

// Another program holding the write lock past the busy wait: the laps wait on disk, not in memory,
// and those behind the first do not each wait out the busy time-out again.
TEST_F(Writer, JournalsTheLapsBehindALockedStoreAtOnce) {
  restart(Milliseconds(50));
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  {
    storage::Store other = store();
    must(other.execute_batch("BEGIN EXCLUSIVE"));
    EXPECT_EQ(error_of(write(driven_lap("one"))), "database is locked");
  }
  // The store would answer now, but is not asked before the next attempt.
  writer->accept(driven_lap("two"));
  EXPECT_THAT(stored_laps(), IsEmpty());
  EXPECT_THAT(journaled_laps(), ElementsAre("one", "two"));

  restart();
  must(writer->process_queue());
  EXPECT_THAT(reports(),
              ElementsAre("saved s 0", "error one 1", "error one 2", "saved one 1", "saved two 0"));
  EXPECT_FALSE(path_exists(journal));
  ASSERT_THAT(stored_laps(), SizeIs(2));
  EXPECT_TRUE(stored_laps()[0].samples && stored_laps()[0].trace);
}

// One "saved" ends a failure, under the name of its last report; the earlier ones were either
// saved since or were the store's as a whole.
TEST_F(Writer, EndsAFailureWithOneSaved) {
  must(create_folder(store_path));
  EXPECT_FALSE(writer->process_queue());
  EXPECT_FALSE(write(driven_lap("lap")));
  must(remove_folder(store_path));
  must(writer->process_queue());
  writer->answer_snapshot();
  must(writer->process_queue());
  EXPECT_THAT(reports(),
              ElementsAre("error storage 0", "error lap 1", "saved lap 0", "saved lap 0"));
}

// The session's row is made again when the driver deleted it meanwhile. When that fails, the write
// waits like any other that the store cannot take now: it is never set aside with the row.
TEST_F(Writer, KeepsAWriteWhoseSessionRowCannotBeMade) {
  must(write(storage_msg::Session{.id = "other", .track = "Spa"}));
  const std::pair<const char*, StorageMsg> writes[] = {
      {"lap", driven_lap("lap")},
      {"r", storage_msg::Race{"r", {.events = {{.id = "start", .at_ms = 1}}}}},
  };
  for (const auto& [name, message] : writes) {
    std::ignore = reports();
    // The minimal row of the write's session breaks an index that it shares with "other".
    const std::string session_id = target_of(message).session_id;
    must(
        store().execute(fmt::format("CREATE UNIQUE INDEX one_live ON sessions (source) "
                                    "WHERE id IN ('other', '{}')",
                                    session_id)));
    EXPECT_THAT(error_of(write(message)), StartsWith("UNIQUE constraint failed")) << name;
    EXPECT_TRUE(is_file(journal));
    must(store().execute_batch("DROP INDEX one_live"));
    must(writer->process_queue());
    const std::string saved = fmt::format("saved {} 0", name);
    EXPECT_THAT(reports(), ElementsAre(fmt::format("error {} 1", name), saved, saved));
  }
  EXPECT_FALSE(path_exists(folder / "gt7.rejected.jsonl"));
  EXPECT_THAT(stored_laps(), SizeIs(1));
  storage::Store open = store();
  EXPECT_THAT(must(storage::session_events_and_observation(open, "r", 10)).events, SizeIs(1));
}

// Neither the store nor the journal finds room: the driver hears how many laps only memory holds,
// and hears again once they are stored.
TEST_F(Writer, LosesNoLapToAFullDisk) {
  must(writer->process_queue());
  {
    const corvane::testing::FileSizeLimit full(0);
    std::ignore = write(driven_lap("one"));
    writer->accept(driven_lap("two"));
    writer->accept(storage_msg::Track{"s", "Spa"});
  }
  EXPECT_FALSE(path_exists(journal));
  // As the windows read it.
  EXPECT_THAT(event_to_json(events.notices<notice::Persistence>().at(0)),
              HasSubstr(R"("heldInMemory":true,)"));
  EXPECT_THAT(reports(),
              ElementsAre("history.diskFull: 1", "error one 1 in memory", "history.diskFull: 2",
                          "error one 2 in memory", "error one 3 in memory"));
  must(write(storage_msg::End{"s"}));
  EXPECT_EQ(events.notices<notice::SessionEnded>().at(0).laps, 2U);
  EXPECT_THAT(reports(), ElementsAre("saved one 3", "saved two 2", "saved s 1", "saved s 0",
                                     "history.heldLapsSaved: 2", "saved one 0"));
}

// A lap that the journal holds already is on disk: only the laps behind it are told as held in
// memory, and as saved once the journal takes them.
TEST_F(Writer, CountsOnlyTheLapsThatTheJournalLacks) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  refuse_laps();
  EXPECT_FALSE(write(driven_lap("one")));
  {
    const corvane::testing::FileSizeLimit full(0);
    writer->accept(driven_lap("two"));
  }
  EXPECT_THAT(journaled_laps(), ElementsAre("one"));
  writer->accept(driven_lap("three"));
  EXPECT_THAT(reports(),
              ElementsAre("saved s 0", "error one 1", "history.diskFull: 1",
                          "error one 2 in memory", "history.heldLapsSaved: 1", "error one 3"));
  EXPECT_THAT(journaled_laps(), ElementsAre("one", "two", "three"));
}

// A disk that fills in the middle of a lap's record leaves part of it in the journal. The file is
// still this run's own: its writes are not taken in a second time.
TEST_F(Writer, JournalsEachWriteOnceAfterAnAppendCutShortByAFullDisk) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  refuse_laps();
  EXPECT_FALSE(write(driven_lap("one")));
  {
    const corvane::testing::FileSizeLimit full(must(File::open(journal)).size().value() + 100);
    writer->accept(driven_lap("two"));
  }
  writer->accept(driven_lap("three"));
  EXPECT_THAT(journaled_laps(), ElementsAre("one", "two", "three"));

  accept_laps();
  events.clear();
  must(writer->process_queue());
  EXPECT_THAT(reports(), ElementsAre("saved one 2", "saved two 1", "saved three 0", "saved one 0"));
  EXPECT_FALSE(path_exists(journal));
}

TEST_F(Writer, SetsAsideWhatTheStoreWillNeverTakeAndSaysSo) {
  must(write_file(journal, R"(["Retry"])"));
  writer->enqueue(storage_msg::Race{"s", {.events = {{.id = ""}}}});
  must(write(driven_lap("lap")));

  // Each loss is told before the write is taken off the list, which clears its entry.
  EXPECT_THAT(reports(), ElementsAre("history.saveFailed: invalid pending write", "saved storage 2",
                                     "history.saveFailed: race event id is empty", "saved s 1",
                                     "saved lap 0"));
  const Path rejected = folder / "gt7.rejected.jsonl";
  EXPECT_THAT(split_lines(must(read_file(rejected))),
              ElementsAre(R"("Retry")", StartsWith(R"({"Race":{"id":"s")")));
  EXPECT_THAT(stored_laps(), SizeIs(1));

  // A write that cannot even be kept aside blocks nothing either.
  must(remove_file(rejected));
  must(create_folder(rejected));
  writer->enqueue(storage_msg::Race{"s", {.events = {{.id = ""}}}});
  must(write(storage_msg::Track{"s", "Spa"}));
  EXPECT_THAT(reports(),
              ElementsAre("history.saveFailed: race event id is empty", "saved s 1", "saved s 0"));
}

// A sync tool or a failing disk damaged the journal: it is kept aside as it was, under a name that
// no other damaged journal has, and the laps of the run are stored all the same.
TEST_F(Writer, SetsADamagedJournalAsideAndStoresTheRun) {
  const std::string lap = json::write(StorageMsg(storage_msg::Lap{.id = "s"}));
  const std::pair<std::string, const char*> cases[] = {
      {" ", ""},
      {std::string("\x00\xff[{\"Lap\"", 6), ""},
      {"[" + lap.substr(0, lap.size() / 2), ""},
      {R"(["Barrier"])", "unknown variant `Barrier`"},
      {R"([{"End":[]}])",
       "invalid length 0, expected struct variant StorageMsg::End with 1 element"},
      {R"([{"Track":["s"]}])",
       "invalid length 1, expected struct variant StorageMsg::Track with 2 elements"},
      {"[" + replace_all(lap, R"("samples":null,)", "") + "]", "missing field `samples`"},
      {"[" + replace_all(lap, R"("samples":null)", R"("samples":[1,2])") + "]",
       "invalid pending samples"},
  };
  std::vector<std::string> kept_as;
  for (const auto& [content, reason] : cases) {
    must(write_file(journal, content));
    EXPECT_THAT(error_of(Journal(store_path).load()),
                StartsWith(std::string("invalid pending session journal: ") + reason));
    restart();
    must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
    must(write(driven_lap(fmt::format("lap{}", kept_as.size()))));
    EXPECT_THAT(reports(), ElementsAre("saved s 0", StartsWith("saved lap")));

    // Nobody hears a notice before a window asks for the state; then it is told once.
    writer->answer_snapshot();
    writer->answer_snapshot();
    const std::vector<std::string> told = reports();
    ASSERT_THAT(told, ElementsAre(StartsWith("history.journalSetAside: "))) << content;
    kept_as.push_back(told[0].substr(told[0].find(": ") + 2));
    EXPECT_EQ(must(read_file(kept_as.back())), content);
    EXPECT_FALSE(path_exists(journal));
  }
  EXPECT_EQ(Path(kept_as[0]), folder / "gt7.pending.json.damaged");
  EXPECT_EQ(Path(kept_as[1]), folder / "gt7.pending.json.damaged-2");
  EXPECT_EQ(must(read_file(kept_as[0])), cases[0].first) << "never replaced by a later one";
  EXPECT_THAT(stored_laps(), SizeIs(std::size(cases)));
}

// A pipe in place of the journal would hold the storage thread for good, and no lap of the run
// would be stored.
TEST_F(Writer, SetsAPipeInPlaceOfTheJournalAsideAndStoresTheRun) {
  ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
  restart();
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  must(write(driven_lap("lap1")));
  EXPECT_THAT(reports(), ElementsAre("saved s 0", StartsWith("saved lap")));
  writer->answer_snapshot();
  EXPECT_THAT(reports(), ElementsAre("history.journalSetAside: " +
                                     (folder / "gt7.pending.json.damaged").string()));
  EXPECT_THAT(stored_laps(), SizeIs(1));
}

// A folder that cannot be written is no failure to repeat at every start: the driver is told once,
// when a window listens, and a lap driven there is never reported saved.
TEST_F(Writer, TellsOnceThatAReadOnlyFolderKeepsNothingNew) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  std::ignore = reports();
  const corvane::testing::ReadOnlyFolder read_only(folder.path());
  if (!read_only.made()) {
    GTEST_SKIP() << "the folder could not be made read-only";
  }
  restart();
  must(writer->process_queue());
  EXPECT_THAT(reports(), IsEmpty());
  writer->answer_snapshot();
  writer->answer_snapshot();
  EXPECT_THAT(reports(), ElementsAre("history.readOnly: " + *storage::why_read_only(store_path)));

  EXPECT_FALSE(write(driven_lap("lap")));
  EXPECT_THAT(reports(), ElementsAre("error lap 1 in memory"));
  EXPECT_FALSE(path_exists(journal));
}

// While the store cannot take them either, the run's laps go to a fresh journal and outlive a kill.
TEST_F(Writer, JournalsAfreshBesideADamagedJournal) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  refuse_laps();
  must(write_file(journal, "{garbage"));
  restart();
  EXPECT_FALSE(write(driven_lap("lap")));
  EXPECT_THAT(journaled_laps(), ElementsAre("lap"));
  EXPECT_EQ(must(read_file(folder / "gt7.pending.json.damaged")), "{garbage");

  accept_laps();
  restart();
  must(writer->process_queue());
  EXPECT_THAT(stored_laps(), SizeIs(1));
  EXPECT_FALSE(path_exists(journal));
  EXPECT_EQ(must(read_file(folder / "gt7.pending.json.damaged")), "{garbage");
}

// Nor are laps that only memory held told as saved once they are deleted with their data.
TEST_F(Writer, DiscardedWritesDoNotComeBack) {
  refuse_laps();
  EXPECT_FALSE(write(driven_lap("lap")));
  must(writer->discard_pending());
  accept_laps();
  restart();
  must(writer->process_queue());
  EXPECT_THAT(stored_laps(), IsEmpty());
  EXPECT_THAT(reports(), ElementsAre("error lap 1", "saved lap 0"));

  {
    const corvane::testing::FileSizeLimit full(0);
    EXPECT_FALSE(write(driven_lap("held")));
    EXPECT_FALSE(unsaved_tracks->write(folder / "track.json", "learned"));
  }
  must(writer->discard_pending());
  must(writer->process_queue());
  EXPECT_THAT(reports(), ElementsAre("history.diskFull: 1", "error held 1 in memory",
                                     "saved held 0", "saved held 0"));
  EXPECT_FALSE(path_exists(folder / "track.json"));
}

// A damaged journal that cannot be moved aside is never written over, so the laps behind it are
// held in memory only, and the driver is told so.
TEST_F(Writer, HoldsTheLapsBehindAJournalThatCannotBeSetAside) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  must(write_file(journal, "{garbage"));
  std::ignore = reports();
  const corvane::testing::ReadOnlyFolder read_only(folder.path());
  if (!read_only.made()) {
    GTEST_SKIP() << "the folder could not be made read-only";
  }
  restart();
  EXPECT_FALSE(write(driven_lap("one")));
  writer->accept(driven_lap("two"));
  EXPECT_THAT(reports(), ElementsAre("history.journalFailed: 1", StartsWith("error one 1"),
                                     "history.journalFailed: 2", StartsWith("error one 2")));
  EXPECT_EQ(must(read_file(journal)), "{garbage");
}

// A journal left by the version before, with its blobs as arrays of numbers, is stored at the next
// start, samples and trace as they were driven.
TEST_F(Writer, StoresTheJournalOfTheVersionBefore) {
  const storage_msg::Lap lap = driven_lap("earlier");
  const std::string earlier =
      R"([{"Session":{"id":"s","car_code":3,"car_name":"Ferrari 296","category":null,)"
      R"("track":"Spa"}},)" +
      json::write(StorageMsg(lap)) + R"(,{"End":{"id":"s"}}])";
  ASSERT_THAT(earlier, HasSubstr(R"("samples":[)"));
  must(write_file(journal, earlier));

  must(writer->process_queue());
  EXPECT_FALSE(path_exists(journal));
  const std::vector<storage::StoredLap> stored = stored_laps();
  ASSERT_THAT(stored, SizeIs(1));
  EXPECT_EQ(stored[0].samples, storage::encode_lap_samples(*lap.samples.list));
  EXPECT_EQ(stored[0].trace, analysis::encode_trace_blob(lap.trace.pair->first));
  storage::Store open = store();
  const storage::StoredSession session = must(storage::require_session(open, "s"));
  EXPECT_EQ(session.car_name, "Ferrari 296");
  EXPECT_EQ(session.status, "closed");
}

// A kill can cut the journal's last record short, or a failing disk spoil it: the writes before it
// are kept, the damage is cut off, and what is journaled next is read after them.
TEST_F(Writer, KeepsTheJournalBeforeADamagedLastRecord) {
  const auto size_of = [&] { return must(File::open(journal)).size().value(); };
  Journal saving(store_path);
  must(saving.save({storage_msg::Track{"s", "taken"}, driven_lap("one")}));
  must(saving.take_oldest());
  const uint64_t whole = size_of();
  must(saving.append(driven_lap("two")));
  const uint64_t with_two = size_of();
  const std::string content = must(read_file(journal));

  const std::pair<const char*, std::string> damages[] = {
      {"cut in the last body", content.substr(0, with_two - 100)},
      {"cut in the last length", content.substr(0, whole + 3)},
      {"a byte of the last body changed",
       content.substr(0, with_two - 1) + static_cast<char>(content.back() ^ 0x40)},
      {"an impossible length", content.substr(0, whole) + std::string(8, '\xff')},
  };
  for (const auto& [damage, damaged] : damages) {
    must(write_file(journal, damaged));
    Journal reading(store_path);
    EXPECT_THAT(must(reading.load()), SizeIs(1)) << damage;
    EXPECT_EQ(size_of(), whole) << damage;
    must(reading.append(driven_lap("three")));
    EXPECT_THAT(journaled_laps(), ElementsAre("one", "three")) << damage;
  }
}

// A flipped byte in the middle of the journal loses the one record that it spoils. Its length is
// trusted when the next record reads where it says; when the length itself is spoilt, the next
// record is searched for, and the takings after the damage are not trusted, so that the writes
// they would skip are stored again rather than lost. The damaged file is kept as it was.
TEST_F(Writer, LosesOnlyTheRecordThatDamageInTheMiddleSpoils) {
  Journal saving(store_path);
  must(saving.save({storage_msg::Session{.id = "s", .track = "Spa"}, driven_lap("one")}));
  must(saving.take_oldest());
  const uint64_t before_two = must(File::open(journal)).size().value();
  must(saving.append(driven_lap("two")));
  const uint64_t after_two = must(File::open(journal)).size().value();
  must(saving.append(driven_lap("three")));
  must(saving.take_oldest());
  const std::string content = must(read_file(journal));

  const auto flipped = [&](uint64_t at) {
    std::string damaged = content;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    return damaged;
  };
  const std::tuple<const char*, std::string, std::vector<std::string>> damages[] = {
      {"a byte of a lap's blob", flipped((before_two + after_two) / 2), {"three"}},
      {"the record's length", flipped(before_two + 1), {"one", "three"}},
  };
  for (const auto& [damage, damaged, left] : damages) {
    must(write_file(journal, damaged));
    must(remove_file(folder / "gt7.pending.json.damaged"));
    EXPECT_THAT(must(Journal(store_path).load()), SizeIs(left.size())) << damage;
    EXPECT_EQ(journaled_laps(), left) << damage;
    EXPECT_EQ(must(read_file(folder / "gt7.pending.json.damaged")), damaged) << damage;
  }

  restart();
  must(writer->process_queue());
  EXPECT_FALSE(path_exists(journal));
  std::vector<std::string> stored;
  std::ranges::transform(stored_laps(), std::back_inserter(stored),
                         [](const storage::StoredLap& lap) { return lap.summary.lap_id; });
  EXPECT_THAT(stored, ElementsAre("one", "three"));
}

// A kill may cut the journal at any byte of any record. Whatever is left reads as the writes of
// its whole records that the store has not taken, never as a damaged journal, and takes the next
// write after them.
TEST_F(Writer, ReadsAJournalCutAtAnyByte) {
  const auto bare_lap = [](const char* lap_id) {
    return storage_msg::Lap{.id = "s", .lap = {.lap_id = lap_id, .number = 1, .time_ms = 90'000}};
  };
  const auto label = [](const StorageMsg& write) {
    const auto* lap = std::get_if<storage_msg::Lap>(&write);
    return lap != nullptr ? lap->lap.lap_id : std::string("Session");
  };
  // The file's size after each record, with the writes that its records up to there leave.
  std::vector<std::pair<uint64_t, std::vector<std::string>>> whole;
  Journal saving(store_path);
  const auto add = [&](const std::function<Status()>& record, std::vector<std::string> left) {
    must(record());
    whole.emplace_back(must(File::open(journal)).size().value(), std::move(left));
  };
  add([&] { return saving.save({}); }, {});
  add([&] { return saving.append(storage_msg::Session{.id = "s", .track = "Spa"}); }, {"Session"});
  add([&] { return saving.append(bare_lap("one")); }, {"Session", "one"});
  add([&] { return saving.take_oldest(); }, {"one"});
  add([&] { return saving.append(bare_lap("two")); }, {"one", "two"});
  add([&] { return saving.take_oldest(); }, {"two"});
  add([&] { return saving.take_oldest(); }, {});
  const std::string content = must(read_file(journal));
  ASSERT_EQ(content.size(), whole.back().first);

  for (uint64_t cut = Journal::magic.size(); cut <= content.size(); ++cut) {
    const auto& [size, left] = *std::ranges::prev(std::ranges::upper_bound(
        whole, cut, {}, &std::pair<uint64_t, std::vector<std::string>>::first));
    must(write_file(journal, content.substr(0, cut)));
    Journal reading(store_path);
    const WriteQueue loaded = must(reading.load());
    std::vector<std::string> labels;
    std::ranges::transform(loaded, std::back_inserter(labels), label);
    ASSERT_EQ(labels, left) << "cut at " << cut;
    ASSERT_EQ(must(File::open(journal)).size().value(), size) << "cut at " << cut;
    // Past a record's length and checksum, a cut is one more byte of its body: a sync apiece
    // for those would add nothing but time.
    if (cut - size > 8 && cut != content.size()) {
      continue;
    }
    must(reading.append(bare_lap("next")));
    labels.emplace_back("next");
    std::vector<std::string> reread;
    std::ranges::transform(must(Journal(store_path).load()), std::back_inserter(reread), label);
    ASSERT_EQ(reread, labels) << "cut at " << cut;
  }
}

// A kill after the store took a lap but before the journal says so: the lap is stored again at
// the next start, over itself, and counted once.
TEST_F(Writer, StoresALapOnceThatTheJournalStillHeldAtAKill) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  refuse_laps();
  EXPECT_FALSE(write(driven_lap("lap")));
  const std::string before_taken = must(read_file(journal));
  accept_laps();
  must(writer->process_queue());
  ASSERT_FALSE(path_exists(journal));

  must(write_file(journal, before_taken));
  restart();
  must(writer->process_queue());
  EXPECT_FALSE(path_exists(journal));
  EXPECT_THAT(stored_laps(), SizeIs(1));
  storage::Store open = store();
  EXPECT_EQ(must(storage::require_session(open, "s")).laps, 1);
}

// Each write adds its own record, whatever the journal holds already: a lap costs its blobs, as
// bytes and not compressed.
TEST_F(Writer, GrowsTheJournalByWhatIsAdded) {
  must(write(storage_msg::Session{.id = "s", .track = "Spa"}));
  refuse_laps();
  const storage_msg::Lap lap = driven_lap("lap");
  const size_t blobs = storage::encode_lap_samples(*lap.samples.list, no_compression).size() +
                       analysis::encode_trace_blob(lap.trace.pair->first, no_compression).size();
  std::vector<uint64_t> sizes;
  for (int number = 0; number < 4; ++number) {
    writer->accept(driven_lap(fmt::format("lap{}", number)));
    sizes.push_back(must(File::open(journal)).size().value());
  }
  const uint64_t first = sizes[1] - sizes[0];
  EXPECT_GT(first, blobs);
  EXPECT_LT(first, blobs + 4096);
  for (size_t at = 2; at < sizes.size(); ++at) {
    EXPECT_NEAR(static_cast<double>(sizes[at] - sizes[at - 1]), static_cast<double>(first), 64.0)
        << "a lap at " << at;
  }
  EXPECT_THAT(journaled_laps(), ElementsAre("lap0", "lap1", "lap2", "lap3"));
}

// A session that waits in the journal keeps the time it was driven, whenever it is stored.
TEST_F(Writer, StoresTheTimeASessionWasDriven) {
  constexpr int64_t driven_ms = 1'767'135'000'000;
  restart(Milliseconds(20));
  {
    storage::Store other = store();
    must(other.execute_batch("BEGIN IMMEDIATE"));
    EXPECT_EQ(
        error_of(write(storage_msg::Session{.id = "s", .track = "Spa", .started_ms = driven_ms})),
        "database is locked");
    writer->accept(driven_lap("lap"));
  }
  restart();
  must(writer->process_queue());
  storage::Store open = store();
  EXPECT_EQ(must(storage::require_session(open, "s")).started_ms, driven_ms);
  EXPECT_THAT(stored_laps(), SizeIs(1));
}

}  // namespace
}  // namespace corvane::engine
