#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "engineer/callout.h"
#include "engineer/clips.h"

// The race engineer's whole memory, owned by the engine thread. Times are milliseconds on the
// clock of the frames.
namespace corvane::engineer {

struct QueuedClip {
  Clip key{};
  double queued_at = 0;
  EngineerTier tier{};
  // May be said sooner than the usual spacing allows, and off the straights.
  bool urgent = false;
};

// Each clip at most once, so the queue never outgrows the vocabulary and never allocates.
class ClipQueue {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const QueuedClip& operator[](size_t i) const { return items_[i]; }
  const QueuedClip* begin() const { return items_.data(); }
  const QueuedClip* end() const { return items_.data() + size_; }

  bool contains(Clip key) const;
  // Ignored when the clip is queued already.
  void push(const QueuedClip& clip);
  void erase(size_t i);
  // Keeps the order of what stays.
  template <typename Predicate>
  void erase_if(Predicate drop) {
    size_t kept = 0;
    for (size_t i = 0; i < size_; ++i) {
      if (!drop(items_[i])) {
        items_[kept++] = items_[i];
      }
    }
    size_ = kept;
  }

 private:
  std::array<QueuedClip, clip_count> items_{};
  size_t size_ = 0;
};

// Clip keys, one bit each.
using ClipSet = std::bitset<clip_count>;

// The gap to one neighbour, lap by lap.
struct GapTrend {
  // The last three, oldest first.
  std::vector<double> gaps_ms;
  bool announced = false;

  // True when a closing trend is to be announced: once, and again only after the gap has opened
  // beyond 2.5 s.
  bool push(bool present, double gap_ms);
};

struct EngineerState {
  EngineerLevel level = EngineerLevel::normal;

  // The queue and its delivery.
  double now = 0;
  ClipQueue queue;
  // Until when each key is refused; a key that has had one keeps its entry.
  std::array<std::optional<double>, clip_count> cooldowns{};
  ClipSet said_this_stint;
  ClipSet said_this_session;
  double last_delivery_at = -infinity;
  uint32_t laps_counted = 0;
  std::optional<uint32_t> last_info_lap;
  // On the throttle without braking since then.
  std::optional<double> steady_since;

  // What the frame rules follow.
  bool started = false;
  std::optional<double> off_track_since;
  std::optional<double> previous_lap_count;
  PitLane pit_state = PitLane::not_reported;
  std::optional<double> previous_fuel;
  std::optional<double> damage_baseline;
  std::optional<double> tyres_hot_since;
  std::optional<double> brakes_hot_since;
  bool cold_tyres = false;
  bool safety_car_seen = false;
  std::optional<int32_t> pending_flag;
  double pending_flag_since = 0;
  std::optional<int32_t> announced_flag;
  std::optional<int32_t> previous_announced_flag;
  std::optional<int32_t> pending_position;
  double pending_position_since = 0;
  std::optional<int32_t> announced_position;
  double last_position_call_at = -infinity;
  std::optional<int32_t> grid_position;
  std::optional<double> battle_since;
  std::optional<double> clear_air_since;
  bool pressured = false;
  bool attack_armed = true;
  uint32_t attack_calls = 0;
  bool final_said = false;

  // What the lap call-outs follow.
  std::optional<double> best_lap_ms;
  // The last four, oldest first.
  std::vector<double> recent_laps;
  std::vector<std::optional<double>> sector_best;
  std::vector<uint32_t> sector_slow_count;
  GapTrend gap_ahead_trend;
  GapTrend gap_behind_trend;
};

}  // namespace corvane::engineer
