#include "engine/engine.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "recorder/reader.h"
#include "storage/sessions.h"

// The engine on its own thread and the real clock.
namespace corvane::engine {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;

// Returns when every command sent before has been handled.
Status ask_for_blocker(const EngineHandle& engine) {
  auto [reply_to, answers] = make_channel<Status>();
  engine.commands().send(QueryUpdateBlocker{std::move(reply_to)});
  return answers.receive().value();
}

TEST(Engine, BeginsWithItsWholeStateAndNeedsNoDataFolder) {
  const auto events = std::make_shared<testing::EventLog>();
  EngineHandle engine = spawn_engine_thread({}, events);
  engine.commands().send(Shutdown{});
  engine.commands().send(RequestSnapshot{});
  engine.shutdown();

  EXPECT_THAT(events->types(), ElementsAre("frame", "status", "session", "tracks", "meta", "meta",
                                           "frame", "standings"));
  EXPECT_EQ(events->latest().status.message_key, "conn.msg.idle");
  const auto send = [&](Command command) { engine.commands().send(std::move(command)); };
  EXPECT_EQ(error_of(reset_data(send, [] { return Status(); })), "the engine has stopped");
}

TEST(Engine, ResendsItsWholeStateWhenAsked) {
  testing::Rig rig;
  rig.events.clear();
  rig.command(RequestSnapshot{});
  EXPECT_THAT(rig.events.types(), ElementsAre("frame", "status", "session", "tracks", "meta",
                                              "meta", "frame", "standings"));
}

TEST(Engine, ShutdownCompletesTheRecordingAndTheStoredSession) {
  const corvane::testing::TempFolder folder;
  const auto events = std::make_shared<testing::EventLog>();
  const uint16_t port = testing::free_port();
  EngineHandle engine = spawn_engine_thread({.data_dir = folder.path(),
                                             .gt7_receive_port = port,
                                             .gt7_send_port = testing::free_port(),
                                             .auto_record = true},
                                            events);
  engine.commands().send(ConnectLive{.ip = "127.0.0.1"});
  must(ask_for_blocker(engine));
  games::Gt7Demo console(protocol::PacketVariant::c);
  for (int sent = 0; sent < 1000 && ask_for_blocker(engine); ++sent) {
    testing::send_as_console(console.next_packet(), port);
  }
  engine.shutdown();

  storage::Store store = must(storage::open_in_data_dir(folder.path()));
  const storage::StoredSession session = must(storage::list_sessions(store)).at(0);
  EXPECT_EQ(session.status, "closed");
  EXPECT_FALSE(must(recorder::read_recording(session.recording_path.value())).records.empty());
}

}  // namespace
}  // namespace corvane::engine
