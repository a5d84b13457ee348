/*
 * Decides at each poll whether a heartbeat is due and for which variant. A round starts every
 * interval while packets flow, and every second on a silent link, whatever interval is set.
 */
#include "source/heartbeat_schedule.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane::source {
namespace {

using protocol::PacketVariant;

constexpr Milliseconds min_interval{1000};
constexpr Milliseconds max_interval{10000};
constexpr Milliseconds fallback_delay{100};
constexpr size_t rounds_before_fallback = 3;
constexpr std::array fallbacks{PacketVariant::tilde, PacketVariant::b, PacketVariant::a};

}  // namespace

HeartbeatSchedule::HeartbeatSchedule(protocol::PacketMode mode, Milliseconds interval)
    : fixed_(protocol::fixed_variant(mode)) {
  set_interval(interval);
}

void HeartbeatSchedule::set_interval(Milliseconds interval) {
  interval_ = std::clamp(interval, min_interval, max_interval);
}

std::optional<PacketVariant> HeartbeatSchedule::due(Instant now,
                                                    std::optional<PacketVariant> streaming) {
  if (streaming) {
    silent_rounds_ = 0;
    fallback_.reset();
  }
  if (last_round_ && now - *last_round_ < (streaming ? interval_ : min_interval)) {
    // Handed out once, without moving `last_round_`, so the next C keeps its time. If no poll
    // comes before the next round, this fallback is skipped.
    return now - *last_round_ >= fallback_delay ? std::exchange(fallback_, std::nullopt)
                                                : std::nullopt;
  }
  last_round_ = now;
  if (fixed_ || streaming) {
    return fixed_ ? fixed_ : streaming;
  }
  if (silent_rounds_ >= rounds_before_fallback) {
    // Silent rounds 4, 5 and 6 give indexes 0, 1 and 2; round 7 starts over at 0.
    fallback_ = fallbacks[(silent_rounds_ - rounds_before_fallback) % fallbacks.size()];
  }
  ++silent_rounds_;
  return PacketVariant::c;
}

}  // namespace corvane::source
