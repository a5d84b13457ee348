#pragma once

#include <functional>
#include <vector>

#include "base/testing/temp_folder.h"
#include "engine/command.h"
#include "engine/state.h"
#include "engine/testing/event_log.h"
#include "storage/store.h"

namespace corvane::engine::testing {

// A UDP port that was free a moment ago.
uint16_t free_port();

// Sends to the port as a console on the loopback address `from` would.
void send_as_console(const protocol::Gt7Packet& packet, uint16_t port,
                     source::Ipv4Address from = source::loopback_address);

// The engine with a real store, recorder and sockets, but turned by hand on a clock of its own,
// so that an hour's driving takes a second.
//
//   Rig rig;
//   rig.connect_gt7();
//   rig.drive_laps(3);
//   rig.store();  // Has the three laps.
class Rig {
 public:
  Rig();

  void command(const Command& command);

  // For the commands that answer.
  template <typename Question>
  Status ask() {
    auto [reply_to, answers] = make_channel<Status>();
    command(Question{std::move(reply_to)});
    return answers.receive().value();
  }

  // Asks for the replay, waits until the recording has been read, and runs a turn that takes it up.
  void load_replay(const std::string& path);

  // Lets the time pass and runs one turn.
  void pass(SteadyClock::duration time);

  // A live source: `console` sends over the loopback network with each tick.
  void connect_gt7();

  // A live source that yields the demo of another game, each sample changed by `alter`.
  void connect_game(games::GameId game, std::function<void(games::Sample&)> alter = {});

  // A sixtieth of a second of whichever source runs.
  void tick(int count = 1);

  // Until that many more laps are complete.
  void drive_laps(size_t count);

  // Opens the store, once the storage thread has dealt with all that was sent to it.
  storage::Store store();

  std::vector<double> lap_times() const;

  corvane::testing::TempFolder folder;
  EventLog events;
  Instant now = Instant() + std::chrono::hours(1);
  games::Gt7Demo console{protocol::PacketVariant::c};
  EngineState engine;
};

}  // namespace corvane::engine::testing
