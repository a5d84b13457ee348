/*
 * Drives a whole engine from a test, one turn at a time. `pass` is the centre of it: it advances
 * `now`, which the engine reads through its clock callback, and runs one turn. `tick` passes a
 * sixtieth of a second and first sends a console packet if the source is GT7's; `drive_laps` ticks
 * until the session holds enough laps. Other games are played by a demo wrapped as a live source.
 */
#include "engine/testing/rig.h"

#include <stdexcept>
#include <tuple>

#include "base/testing/results.h"
#include "engine/loop.h"
#include "engine/sources/source_control.h"
#include "engine/status_step.h"

namespace corvane::engine::testing {
namespace {

using corvane::testing::must;

// Rounded up to whole nanoseconds: 60 ticks make 1,000,000,020 ns.
constexpr std::chrono::nanoseconds tick_interval(16'666'667);
// 18,000 ticks, which is 300 seconds of engine time for a lap.
constexpr size_t max_ticks_per_lap = size_t{60} * 300;

// Ignores the instant it is polled at: each poll yields exactly one demo sample, so the demo
// advances by polls and not by the clock.
class DemoAsLiveGame : public source::GameSource {
 public:
  DemoAsLiveGame(games::GameId game, std::function<void(games::Sample&)> alter)
      : demo_(game), alter_(std::move(alter)) {}

  games::GameId game() const override { return demo_.game(); }

  std::vector<games::Sample> poll(Instant) override {
    games::Sample sample = demo_.next_sample();
    if (alter_) {
      alter_(sample);
    }
    return {std::move(sample)};
  }

  source::EngineStatus status(Instant) const override {
    return {.source = source::DataSource::live, .state = source::ConnectionState::connected};
  }

 private:
  games::GameDemo demo_;
  std::function<void(games::Sample&)> alter_;
};

}  // namespace

uint16_t free_port() {
  return must(source::UdpSocket::open(0)).port();
}

void send_as_console(const protocol::Gt7Packet& packet, uint16_t port, source::Ipv4Address from) {
  const protocol::PacketBytes datagram = protocol::encrypt(protocol::write_packet(packet), 7);
  must(must(source::UdpSocket::open(0, from))
           .send(datagram.bytes(), {source::loopback_address, port}));
}

// `engine` is the last member of the class, so the folder, the sink and the clock it refers to are
// built before it and destroyed after it.
Rig::Rig()
    : engine({.data_dir = folder.path(),
              .gt7_receive_port = free_port(),
              .gt7_send_port = free_port(),
              .gt7_search_addresses = {source::loopback_address}},
             events, [this] { return now; }) {}

void Rig::command(const Command& command) {
  handle_command(engine, command);
}

void Rig::load_replay(const std::string& path) {
  command(LoadReplay{path});
  engine.replays.wait(std::chrono::minutes(1));
  pass(SteadyClock::duration::zero());
}

void Rig::pass(SteadyClock::duration time) {
  now += time;
  run_turn(engine);
}

void Rig::connect_gt7() {
  command(ConnectLive{.ip = " 127.0.0.1 "});
}

void Rig::connect_game(games::GameId game, std::function<void(games::Sample&)> alter) {
  stop_source(engine);
  begin_drive(engine, game);
  announce_drive(engine);
  engine.source = GameLive{std::make_unique<DemoAsLiveGame>(game, std::move(alter))};
  // Comes last, when `engine.source` already holds the new source.
  periodic_status(engine);
}

void Rig::tick(int count) {
  for (int i = 0; i < count; ++i) {
    // Only the GT7 source reads from the network. The packet goes out before the turn, so that
    // this turn can receive it.
    if (std::holds_alternative<Gt7Live>(engine.source)) {
      send_as_console(console.next_packet(), engine.config.gt7_receive_port);
    }
    pass(tick_interval);
  }
}

void Rig::drive_laps(size_t count) {
  const auto& laps = engine.drive.session.laps;
  // Counts from the laps already there: with 2 complete and a `count` of 3 the target is 5. `laps`
  // is a reference, so the loop sees the laps that `tick` adds.
  const size_t wanted = laps.size() + count;
  for (size_t ticks = 0; laps.size() < wanted; ++ticks) {
    // One budget for all the laps together: 3 laps may take 54,000 ticks, however they are spread.
    if (ticks > count * max_ticks_per_lap) {
      throw std::runtime_error("the source completes no laps");
    }
    tick();
  }
}

storage::Store Rig::store() {
  auto [reply, answers] = make_channel<Status>();
  engine.storage->send(storage_msg::Barrier{std::move(reply)});
  std::ignore = answers.receive();
  return must(storage::open_in_data_dir(folder.path()));
}

std::vector<double> Rig::lap_times() const {
  std::vector<double> times;
  for (const session::LapRecord& lap : engine.drive.session.laps) {
    times.push_back(lap.summary.time_ms);
  }
  return times;
}

}  // namespace corvane::engine::testing
