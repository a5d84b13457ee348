#pragma once

#include <optional>

#include "base/clock.h"
#include "protocol/packet_variant.h"

namespace corvane::source {

// When to send the console a heartbeat, and which variant to ask for.
//
// The first heartbeat that the game understands fixes the variant for as long as the stream lasts.
// So in automatic mode every round of a silent link opens with C, and only a moment later tries one
// of the poorer variants that an older game may need: a game started late still answers to C.
class HeartbeatSchedule {
 public:
  HeartbeatSchedule(protocol::PacketMode mode, Milliseconds interval);

  // Kept within 1 to 10 seconds.
  void set_interval(Milliseconds interval);

  // The variant to ask for now, if a heartbeat is due. `streaming` is the one that is arriving.
  std::optional<protocol::PacketVariant> due(Instant now,
                                             std::optional<protocol::PacketVariant> streaming);

  // Makes a heartbeat due at once.
  void restart() { last_round_.reset(); }

 private:
  std::optional<protocol::PacketVariant> fixed_;
  Milliseconds interval_{};
  std::optional<Instant> last_round_;
  size_t silent_rounds_ = 0;
  std::optional<protocol::PacketVariant> fallback_;  // Still to be tried in this round.
};

}  // namespace corvane::source
