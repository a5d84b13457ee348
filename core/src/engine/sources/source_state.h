#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "base/clock.h"
#include "engine/sources/replay_source.h"
#include "games/demo/game_demo.h"
#include "games/demo/gt7_demo.h"
#include "source/detection.h"
#include "source/game_source.h"
#include "source/gt7_source.h"

namespace corvane::engine {

// The status of an engine without a source; the key says why it has none.
source::EngineStatus idle_status(std::string message_key = "conn.msg.idle");

struct Idle {
  source::EngineStatus status = idle_status();
};

struct Gt7Live {
  source::Gt7Source link;
};

// The GT7 socket could not be opened, or was given up.
struct ReconnectWait {
  Instant reopen_at;
  source::Ipv4Address console;
  source::EngineStatus status;
};

struct GameLive {
  std::unique_ptr<source::GameSource> link;
};

struct Detecting {
  source::GameDetector detector;
};

// Sixty ticks a second.
class DemoPace {
 public:
  explicit DemoPace(Instant start) : due_(start) {}

  Instant due() const { return due_; }

  // The ticks since the last call. A stall is made up for by half a second at most.
  int take_ticks(Instant now);

 private:
  Instant due_;
};

struct Gt7Demo {
  games::Gt7Demo demo;
  DemoPace pace;
};

struct GameDemo {
  games::GameDemo demo;
  DemoPace pace;
};

// What the engine reads from. Replacing it closes the sockets of the one before.
using SourceState = std::variant<Idle, Gt7Live, ReconnectWait, GameLive, Detecting, Gt7Demo,
                                 GameDemo, ReplaySource>;

source::DataSource data_source_of(const SourceState& state);

// `variant` is that of the latest GT7 packet. The caller adds the game and the recording.
source::EngineStatus status_of(const SourceState& state,
                               std::optional<protocol::PacketVariant> variant, Instant now);

// How long the loop may wait for a command before the source needs it again. Not at all for a live
// link, which waits on its socket.
SteadyClock::duration command_wait(const SourceState& state, Instant now);

}  // namespace corvane::engine
