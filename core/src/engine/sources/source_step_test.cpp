/*
 * Runs a whole engine in a `Rig`, whose clock the tests move by hand, and checks what reaches the
 * event sink, the store and the recording files. A test gives commands, sends telemetry or lets
 * time pass, then looks at the latest frame and status and at the notices gathered so far. Times
 * add up from one step to the next, so the order of the calls in a test matters. The cases cover
 * the GT7 link, sources that cannot start, paused games, detection and the demos.
 */
#include "engine/sources/source_step.h"

#include <cmath>
#include <numeric>

#include <gmock/gmock.h>

#include "base/numbers.h"
#include "base/testing/results.h"
#include "engine/status_step.h"
#include "engine/testing/rig.h"
#include "games/forza/layout.h"
#include "recorder/reader.h"
#include "source/testing/pretend_game.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;
using games::GameId;
using source::ConnectionState;
using source::DataSource;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Rig;
using ::testing::SizeIs;

// Thirty packets are not yet enough for `Connected`; ninety are, and the notice comes once.
TEST(Gt7Link, ConnectsGoesStaleAndIsLost) {
  Rig rig;
  rig.connect_gt7();
  rig.tick(30);
  EXPECT_THAT(rig.events.notices<notice::PacketDetected>(), SizeIs(1));
  EXPECT_EQ(rig.events.latest().status.state, ConnectionState::packets_received);
  EXPECT_THAT(rig.events.notices<notice::Connected>(), IsEmpty());

  rig.tick(60);
  EXPECT_THAT(rig.events.notices<notice::Connected>(), SizeIs(1));
  EXPECT_EQ(rig.events.latest().meta.at("connection.psIp"), "127.0.0.1");
  EXPECT_EQ(rig.events.latest().frame.values[slot::connection_packet_type], 4);

  // `repeat_quiet_frame` blanks a frame only when the silence exceeds 1500 ms. The first pass
  // brings it to 1500 ms, where the values still stand, and the second to 1800 ms, where they are
  // gone.
  rig.pass(1500ms);
  EXPECT_EQ(rig.events.latest().frame.cap, 4);
  rig.pass(300ms);
  EXPECT_EQ(rig.events.latest().frame.cap, 0);
  EXPECT_TRUE(std::isnan(rig.events.latest().frame.values[slot::vehicle_speed]));
  EXPECT_THAT(rig.events.notices<notice::ConnectionLost>(), IsEmpty());
  // The silence reaches 3100 ms, then 3400 ms. The notice is still counted once, because
  // `announce_change` runs only when the state differs from the one before.
  rig.pass(1300ms);
  rig.pass(300ms);
  EXPECT_THAT(rig.events.notices<notice::ConnectionLost>(), SizeIs(1));

  rig.tick();
  EXPECT_EQ(rig.events.latest().frame.cap, 4) << "the link takes the stream up again";
}

TEST(Gt7Link, ClosesWhenLostWithoutAutoReconnect) {
  Rig rig;
  SetSettings change;
  change.settings.auto_reconnect = false;
  rig.command(change);
  rig.connect_gt7();
  rig.tick();
  rig.pass(3100ms);
  EXPECT_EQ(rig.events.latest().status.message_key, "conn.msg.lostClosed");
  EXPECT_EQ(rig.events.latest().status.source, DataSource::none);
  // One notice, not two: the source step closes the link and sends it, and by the time the status
  // is taken the source is already `Idle`, so the status step does not announce the loss again.
  EXPECT_THAT(rig.events.notices<notice::ConnectionLost>(), SizeIs(1));
}

TEST(Gt7Link, TakesTheClockFromThePacketIds) {
  Rig rig;
  rig.connect_gt7();
  protocol::Gt7Packet packet = rig.console.next_packet();
  // Sends one packet with the given id and returns how far the frame's time moved, in sixtieths of
  // a second.
  const auto ticks_after = [&](int32_t id, source::Ipv4Address from = source::loopback_address) {
    const double before_ms = rig.events.latest().frame.t;
    packet.packet_id = id;
    testing::send_as_console(packet, rig.engine.config.gt7_receive_port, from);
    rig.pass(1ms);
    return std::round((rig.events.latest().frame.t - before_ms) * 60 / 1000);
  };
  // From INT32_MAX to INT32_MIN + 1 is two ticks across the wrap. A repeated 1000 adds nothing,
  // and a step of 30 counts in full, but the step of 31 to 1061 counts as one tick. Going back 599
  // to 462 is ignored, while going back 600 to 461 is taken as a new start and counts one.
  const std::pair<int32_t, double> ids_and_ticks[] = {
      {INT32_MAX, 1}, {INT32_MIN + 1, 2}, {1000, 1}, {1000, 0},
      {1030, 30},     {1061, 1},          {462, 0},  {461, 1},
  };
  for (const auto& [id, ticks] : ids_and_ticks) {
    EXPECT_EQ(ticks_after(id), ticks) << id;
  }
  // Eight ids were sent; the two that moved the time by 0 gave no frame.
  EXPECT_EQ(rig.events.latest().frame.seq, 6U);

  // From the same console, 462 would follow 461 and count one tick, so the 0 here is due to the
  // sender's address alone.
  EXPECT_EQ(ticks_after(462, {{127, 0, 0, 2}}), 0) << "another console";
  rig.pass(300ms);
  EXPECT_EQ(rig.events.latest().status.ignored_packets, 1U);
}

TEST(Gt7Link, RecordsEveryPacketThatItShows) {
  Rig rig;
  rig.connect_gt7();
  rig.command(StartRecording{});
  constexpr int sent = 120;
  rig.tick(sent);
  EXPECT_EQ(rig.events.latest().frame.values[slot::session_packet_id], sent);

  // The pause has to be answered before the file is read, so that the recording is complete on
  // disk.
  must(rig.ask<PauseForMaintenance>());
  const auto started = rig.events.notices<notice::RecordingStarted>();
  ASSERT_THAT(started, SizeIs(1));
  const recorder::LoadedRecording recording = must(recorder::read_recording(started[0].path));
  std::vector<int32_t> recorded;
  for (const recorder::RecordingRecord& record : recording.records) {
    recorded.push_back(must(protocol::parse_packet(record.variant, record.payload)).packet_id);
  }
  // The ids run from 1 to 120, so comparing the whole lists shows a packet that is lost, doubled
  // or out of order.
  std::vector<int32_t> shown(sent);
  std::iota(shown.begin(), shown.end(), 1);
  EXPECT_EQ(recorded, shown);
}

TEST(Gt7Link, WaitsForABusyPort) {
  Rig rig;
  // Held in an optional so that `reset` below closes the socket and frees the port while the test
  // goes on.
  std::optional other_program = must(source::UdpSocket::open(rig.engine.config.gt7_receive_port));
  rig.connect_gt7();
  rig.pass(3s);
  EXPECT_EQ(rig.events.latest().status.state, ConnectionState::udp_port_busy);
  EXPECT_EQ(rig.events.latest().status.ps_ip, "127.0.0.1");

  other_program.reset();
  rig.pass(3s);
  rig.tick();
  EXPECT_EQ(rig.events.latest().frame.cap, 4);
}

TEST(Gt7Link, AFailedSearchDropsOnlyTheSocket) {
  Rig rig;
  rig.command(FindPlayStation{});
  rig.command(StartRecording{});
  rig.drive_laps(1);
  ASSERT_THAT(rig.events.notices<notice::PlayStationFound>(), SizeIs(1));
  EXPECT_EQ(rig.events.notices<notice::PlayStationFound>()[0].ip, "127.0.0.1");

  // Nothing answers this second search. After a minute `check_link` drops the link, yet the lap,
  // the session and the recording stay as they were until `Disconnect` ends them.
  rig.command(FindPlayStation{});
  rig.pass(1min);
  EXPECT_THAT(rig.events.notices<notice::PlayStationNotFound>(), SizeIs(1));
  EXPECT_EQ(rig.events.latest().status.message_key, "conn.msg.notFound");
  EXPECT_EQ(rig.events.latest().status.source, DataSource::none);
  EXPECT_EQ(rig.events.latest().session.laps.size(), 1U);
  EXPECT_THAT(rig.events.notices<notice::SessionEnded>(), IsEmpty());
  EXPECT_THAT(rig.events.notices<notice::RecordingStopped>(), IsEmpty());

  rig.command(Disconnect{});
  EXPECT_THAT(rig.events.notices<notice::RecordingStopped>(), SizeIs(1));
  storage::Store store = rig.store();
  const auto sessions = corvane::testing::listed_sessions(store);
  ASSERT_THAT(sessions, SizeIs(1));
  EXPECT_EQ(sessions[0].status, "closed");
  EXPECT_EQ(sessions[0].laps, 1);
  EXPECT_TRUE(sessions[0].recording_path.has_value());
}

TEST(Sources, SayWhyTheyCannotStart) {
  const std::tuple<Command, const char*, std::vector<std::string>> cases[] = {
      {ConnectLive{}, "conn.msg.ipRequired", {"error.ipRequired"}},
      {ConnectLive{.ip = "239.1.2.3"}, "conn.msg.ipRequired", {"error.ipRequired"}},
      {ConnectGame{.game = GameId::gt7, .ip = "::1"}, "conn.msg.ipRequired", {"error.ipRequired"}},
      {ConnectGame{.game = GameId::ac}, "conn.msg.pcIpRequired", {"error.pcIpRequired"}},
      {ConnectGame{.game = GameId::acc}, "conn.msg.windowsOnly", {}},
  };
  Rig rig;
  for (const auto& [command, message_key, errors] : cases) {
    // Cleared for each case, as the sink would otherwise still hold the errors of the cases
    // before. The status is read after 300 ms, longer than the 250 ms between two status steps.
    rig.events.clear();
    rig.command(command);
    rig.pass(300ms);
    EXPECT_EQ(rig.events.latest().status.message_key, message_key);
    EXPECT_EQ(rig.events.errors(), errors);
  }
}

TEST(Sources, APausedGameKeepsItsValuesForHalfAnHour) {
  Rig rig;
  rig.connect_game(GameId::f1, [](games::Sample& sample) { sample.input.paused = true; });
  rig.tick();
  const uint64_t seq = rig.events.latest().frame.seq;
  const auto stay_silent_for = [&](SteadyClock::duration time) {
    // The clock is moved and the status step called directly, so no turn polls the source in
    // between.
    rig.now += time;
    periodic_status(rig.engine);
    return rig.events.latest().frame;
  };
  // The silences add up: 700 ms is below the 750 ms after which a paused frame is repeated, and
  // 800 ms is above it. After 29 more minutes the values still stand; one minute later the silence
  // is 30 minutes and 0.8 s, past the limit, and the frame is blanked.
  EXPECT_EQ(stay_silent_for(700ms).seq, seq);
  EXPECT_EQ(stay_silent_for(100ms).seq, seq + 1);
  EXPECT_EQ(stay_silent_for(29min).cap, 4);
  EXPECT_EQ(stay_silent_for(1min).cap, 0);
}

// A Forza Motorsport 7 datagram of driving, the lap clock starting from the race's.
Bytes forza_driving(uint16_t laps_done, float lap_time_s, float last_lap_s) {
  namespace forza = games::forza;
  Bytes bytes(forza::motorsport_7_size);
  const protocol::WireWriter packet(bytes);
  packet.set(forza::sled::race_on, 1);
  // Each finished lap counts as 30 s: one lap done and 0.05 s into the next gives about 30,050 ms.
  packet.set(forza::sled::timestamp_ms, saturate<uint32_t>((laps_done * 30 + lap_time_s) * 1000));
  const protocol::WireWriter dash = packet.part(forza::dash::motorsport_offset, forza::dash::size);
  dash.set(forza::dash::last_lap_s, last_lap_s);
  dash.set(forza::dash::lap_time_s, lap_time_s);
  dash.set(forza::dash::laps_done, laps_done);
  return bytes;
}

// The first sample after the line waits for the next to agree with it, and the driver may stop
// the source, or quit, before that comes.
TEST(Sources, ALapClosedJustBeforeTheSourceStopsIsKept) {
  for (const Command& stop : {Command{Disconnect{}}, Command{Shutdown{}}}) {
    SCOPED_TRACE(json::tag_of(stop).empty() ? "shutdown" : "disconnect");
    Rig rig;
    const uint16_t port = testing::free_port();
    rig.command(ChooseGame{GameId::forza});
    rig.command(ConnectGame{.game = GameId::forza, .port = port});
    const source::PretendGame forza;
    // Lap times 0.0 to 29.9 s, one datagram every 100 ms, so the clock keeps pace with the lap.
    for (int tenths = 0; tenths < 300; ++tenths) {
      forza.send(forza_driving(0, static_cast<float>(tenths) / 10, 0), port);
      rig.pass(100ms);
    }
    // The first datagram past the line. Its lap is held back until `end_source` drains the link on
    // `stop`, and the stored time is the 30 s given here.
    forza.send(forza_driving(1, 0.05F, 30), port);
    rig.pass(100ms);
    EXPECT_THAT(rig.lap_times(), IsEmpty());

    rig.command(stop);
    EXPECT_THAT(rig.lap_times(), ElementsAre(30'000));
    storage::Store store = rig.store();
    const auto sessions = corvane::testing::listed_sessions(store);
    ASSERT_THAT(sessions, SizeIs(1));
    EXPECT_EQ(sessions[0].laps, 1);
  }
}

TEST(Detection, RestartsARecordingForTheGameThatItFinds) {
  Rig rig;
  const uint16_t forza_port = testing::free_port();
  rig.command(DetectGame{.f1_port = testing::free_port(), .forza_port = forza_port});
  rig.command(StartRecording{});
  Bytes racing_in_forza(331);
  racing_in_forza[0] = 1;
  const source::UdpSocket forza = must(source::UdpSocket::open(0));
  must(forza.send(racing_in_forza, {source::loopback_address, forza_port}));
  must(forza.send(racing_in_forza, {source::loopback_address, forza_port}));
  rig.tick(3);
  ASSERT_THAT(rig.events.notices<notice::GameDetected>(), SizeIs(1));
  EXPECT_EQ(rig.events.latest().status.game, GameId::forza);

  must(rig.ask<PauseForMaintenance>());
  const auto started = rig.events.notices<notice::RecordingStarted>();
  ASSERT_THAT(started, SizeIs(2));
  const recorder::LoadedRecording recording = must(recorder::read_recording(started[1].path));
  EXPECT_EQ(recording.meta.game, GameId::forza);
  // Both datagrams were sent before the game was known, so those that detection read to recognise
  // it are handed on to the new recording as well.
  EXPECT_THAT(recording.records, SizeIs(2));
}

TEST(Demo, LeavesNothingBehind) {
  Rig rig;
  rig.command(StartDemo{});
  rig.drive_laps(2);
  rig.command(StartRecording{});
  EXPECT_EQ(rig.events.latest().meta.at("session.trackName"), "DEMO Circuit");
  rig.command(Disconnect{});
  EXPECT_THAT(rig.events.latest().tracks, IsEmpty());
  // A demo is not a live source, so the recording is refused; `live_bookkeeper` is null for the
  // same reason, which keeps its laps out of the store.
  EXPECT_THAT(rig.events.errors(), ElementsAre("error.recordLiveOnly"));
  storage::Store store = rig.store();
  EXPECT_THAT(corvane::testing::listed_sessions(store), IsEmpty());
  EXPECT_THAT(list_folder(rig.folder / "tracks"), IsEmpty());
}

TEST(Demo, DoesNotMakeUpForAStall) {
  Rig rig;
  rig.command(StartDemo{.game = GameId::f1});
  rig.pass(10s);
  // Ten seconds of silence yield only 30 frames, and the next 20 ms just two more: the rest of the
  // backlog is dropped, not spread over later turns.
  EXPECT_EQ(rig.events.latest().frame.seq, 30U);
  rig.pass(20ms);
  EXPECT_EQ(rig.events.latest().frame.seq, 32U);
}

}  // namespace
}  // namespace corvane::engine
