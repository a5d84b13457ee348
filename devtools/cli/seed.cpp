/*
 * Fills a data folder with demo sessions that look as if they were driven on past days. Each
 * session is driven through the engine on the demo's own clock, without waiting, and stored by a
 * storage thread. Once that thread has confirmed the writes, the session's rows are opened again
 * and their times moved into the past. The folder's lock is held from before the first session
 * until the last.
 */
#include <chrono>
#include <cmath>

#include "appdata/folder_lock.h"
#include "appdata/layout.h"
#include "base/text.h"
#include "commands.h"
#include "engine/bookkeeper.h"
#include "engine/state.h"
#include "games/demo/game_demo.h"
#include "games/demo/gt7_demo.h"
#include "storage/sqlite/transaction.h"
#include "storage/store.h"

namespace corvane::devtools {
namespace {

// A demo that takes longer over a lap has stopped lapping.
constexpr double max_lap_ms = 600'000;

// The storage thread, the recording control and the bookkeeper all need a sink. Nobody watches a
// seeded session, so its events are dropped here.
class SilentSink : public engine::EventSink {
 public:
  void frame(const engine::TelemetryFrame&) override {}
  void session(const session::SessionSnapshot&) override {}
  void meta(const engine::MetaMap&) override {}
  void status(const source::EngineStatus&) override {}
  void notice(const engine::Notice&) override {}
  void tracks(std::span<const engine::TrackListItem>) override {}
  void standings(std::span<const games::CarStanding>) override {}
  void engineer(const engine::EngineerCallout&) override {}
};

// The duration is taken from the drive's clock, not from the moments that the computing took.
struct DrivenSession {
  std::string id;
  Milliseconds duration;
};

// The two overloads let drive_laps treat the demos alike: this one feeds packets, the other feeds
// samples along with the drive's clock.
engine::DriveStep step(engine::Drive& drive, games::Gt7Demo& demo) {
  return engine::advance(drive, demo.next_packet(), {});
}

engine::DriveStep step(engine::Drive& drive, games::GameDemo& demo) {
  return engine::advance(drive, demo.next_sample(), drive.clock_ms, {});
}

// Returns once the session holds `laps` laps. The session is ended on success only; a demo that
// stalls gives an error instead.
Status drive_laps(engine::Drive& drive, engine::Bookkeeper& bookkeeper, auto demo, int laps) {
  while (std::ssize(drive.session.laps) < laps) {
    // The limit covers the whole drive: 3 laps may take 1,800,000 ms on the drive's clock, however
    // they are divided.
    if (drive.clock_ms > laps * max_lap_ms) {
      return fail("the demo stopped after {} laps", drive.session.laps.size());
    }
    for (const session::SessionUpdate& update : step(drive, demo).updates) {
      bookkeeper.note(drive, update);
    }
    bookkeeper.follow(drive, drive.clock_ms);
  }
  bookkeeper.end_session();
  return {};
}

// The barrier goes out after the session's own messages, and its answer is awaited. No answer at
// all means that the thread has ended, which is reported as a failure.
Status wait_until_stored(const engine::StorageThread& storage) {
  auto [reply, answer] = make_channel<Status>();
  storage.send(engine::storage_msg::Barrier{std::move(reply)});
  return answer.receive().value_or(fail("the storage thread has ended"));
}

// Drives a demo race as fast as it can be computed, and stores it as the engine does a live one.
Result<DrivenSession> drive_session(const Path& data_dir, games::GameId game, int laps) {
  // The order of these locals matters: the storage thread, the control and the bookkeeper refer to
  // the sink, and the bookkeeper to the two before it, so each must outlive what follows.
  SilentSink sink;
  const engine::StorageThread storage(data_dir / appdata::database_file, sink);
  const engine::RecordingControl no_recording(sink);
  engine::Bookkeeper bookkeeper(storage, no_recording, sink);
  track::TrackLibrary library =
      engine::open_track_library({.data_dir = data_dir}, game, storage.unsaved_tracks());
  engine::Drive drive{.game = game, .session = session::new_session(std::move(library), {})};

  TRY(game == games::GameId::gt7
          ? drive_laps(drive, bookkeeper, games::Gt7Demo(protocol::PacketVariant::c, laps), laps)
          : drive_laps(drive, bookkeeper, games::GameDemo(game, laps), laps));
  // backdate() updates rows by session id. Were they not stored yet, its updates would match
  // nothing and still succeed.
  TRY(wait_until_stored(storage));
  return DrivenSession{drive.session.session_id, Milliseconds(std::llround(drive.clock_ms))};
}

// The session was stored within moments. This gives it the length that it was driven for, ending
// `age` ago, with its events spread over that time.
Status backdate(const Path& data_dir, const DrivenSession& session, Milliseconds age) {
  const int64_t ended_ms = now_ms() - age.count();
  const int64_t started_ms = ended_ms - session.duration.count();
  storage::Store store = TRY(storage::open_in_data_dir(data_dir));
  auto transaction = TRY(storage::sqlite::Transaction::begin_write(store));
  // Maps the stored span onto the driven one in proportion. With events stored from 1000 to 1040
  // and a drive of 90,000 ms, the event at 1010 lands 10 * 90,000 / 40 = 22,500 ms after the
  // start. Multiplying before the integer division keeps the precision, and a length of at least 1
  // avoids dividing by zero when all events share one time.
  TRY(store.execute(R"sql(
      UPDATE session_events
      SET at_ms = ?2 + (at_ms - stored.first_ms) * (?3 - ?2) / stored.length_ms
      FROM (SELECT MIN(at_ms) AS first_ms, MAX(MAX(at_ms) - MIN(at_ms), 1) AS length_ms
            FROM session_events WHERE session_id = ?1) AS stored
      WHERE session_id = ?1)sql",
                    session.id, started_ms, ended_ms));
  // The event's JSON repeats its time. This copies the column, so it must follow the update above.
  TRY(store.execute(
      "UPDATE session_events SET data = json_set(data, '$.atMs', at_ms) WHERE session_id = ?1",
      session.id));
  TRY(store.execute(R"sql(
      UPDATE session_observations SET data = json_set(data, '$.observedAtMs', ?2)
      WHERE session_id = ?1)sql",
                    session.id, ended_ms));
  TRY(store.execute(
      "UPDATE sessions SET started_ms = ?2, ended_ms = ?3, last_activity_ms = ?3 WHERE id = ?1",
      session.id, started_ms, ended_ms));
  TRY(transaction.commit());
  return {};
}

}  // namespace

// Fills a data folder with driven sessions, one a day for the days before the last `--days-ago`
// (0 when not given), and prints their ids.
Status seed(const Arguments& arguments) {
  const auto data_dir = arguments.option("--data-dir");
  const int sessions = TRY(arguments.number<uint16_t>("--sessions"));
  const int laps = TRY(arguments.number<uint16_t>("--laps"));
  const int days_ago = TRY(arguments.number<uint16_t>("--days-ago", 0));
  const auto game = json::enum_named<games::GameId>(arguments.option("--game").value_or("gt7"));
  if (!data_dir) {
    return fail("--data-dir is required");
  }
  // With 0 laps the drive's loop would end before its first step.
  if (laps == 0) {
    return fail("a session needs at least one lap");
  }
  if (!game) {
    return fail("--game is one of {}", join(json::enum_names<games::GameId>, ", "));
  }
  TRY(create_folder(*data_dir));
  const appdata::FolderLock folder = TRY(appdata::FolderLock::take(*data_dir));
  // Oldest first: 3 sessions with --days-ago 2 end 4, 3 and 2 days ago. With 0 sessions nothing is
  // driven or printed.
  for (int day = sessions - 1; day >= 0; --day) {
    const DrivenSession session = TRY(drive_session(*data_dir, *game, laps));
    TRY(backdate(*data_dir, session, std::chrono::days(days_ago + day)));
    fmt::print("{}\n", session.id);
  }
  return {};
}

}  // namespace corvane::devtools
