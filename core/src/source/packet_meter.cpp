/*
 * Keeps the arrival times of the last second, from which the rate, the age of the last packet and
 * the loss of the stream are worked out.
 */
#include "source/packet_meter.h"

#include <algorithm>

#include "base/numbers.h"

namespace corvane::source {
namespace {

constexpr Milliseconds rate_window{1000};

}  // namespace

void PacketMeter::record(Instant now) {
  // Must come before the new arrival is stored, or the stream would always seem to be flowing.
  if (!flowing(now)) {
    flowing_since_ = now;
  }
  ++count_;
  last_second_.push_back(now);
  // Stops at the arrival just added, whose age is 0, so the deque is never emptied.
  while (now - last_second_.front() >= rate_window) {
    last_second_.pop_front();
  }
}

bool PacketMeter::flowing(Instant now) const {
  return has_received() && now - last_second_.back() < silence_limit;
}

void PacketMeter::report(Instant now, EngineStatus& status) const {
  status.packets_received = count_;
  status.packet_rate = static_cast<double>(std::ranges::count_if(
      last_second_, [&](Instant arrival) { return now - arrival < rate_window; }));
  if (has_received()) {
    status.last_packet_age_ms = age_ms(last_second_.back(), now);
  }
}

uint64_t age_ms(Instant from, Instant to) {
  return saturate<uint64_t>(elapsed_ms(from, to));
}

}  // namespace corvane::source
