#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "base/clock.h"
#include "source/status.h"

namespace corvane::source {

// How long a poll waits while no stream flows. A driver may leave the program waiting for hours,
// and each wake-up costs; a datagram still ends the wait at once.
inline constexpr Milliseconds silent_timeout{50};

// Counts and times the packets of one stream.
class PacketMeter {
 public:
  // A stream that has been silent for this long is lost.
  static constexpr Milliseconds silence_limit{3000};

  void record(Instant now);

  bool has_received() const { return count_ > 0; }
  bool flowing(Instant now) const;

  // When the packets began, or began again after being lost.
  Instant flowing_since() const { return flowing_since_; }

  // Fills in the count, the rate and the age of the last packet.
  void report(Instant now, EngineStatus& status) const;

 private:
  uint64_t count_ = 0;
  std::deque<Instant> last_second_;  // Never empty once a packet has come.
  Instant flowing_since_;
};

// Whole milliseconds, and 0 when `to` is the earlier one.
uint64_t age_ms(Instant from, Instant to);

}  // namespace corvane::source
