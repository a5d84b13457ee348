/*
 * Splits the lap into stretches of braking and turns those that are long and hard enough into a
 * BrakeZone. find_braking_zones drives the loop: next_braking finds where the pedal goes down and
 * up again, and measure either rejects the stretch or works out its figures. The columns share one
 * point index, and a gap reads as NaN, which fails the threshold tests. Durations come from
 * counting points, not from the time column.
 */
#include "analysis/braking.h"

#include <algorithm>

#include "analysis/column.h"
#include "analysis/pedals.h"

namespace corvane::analysis {
namespace {

constexpr size_t max_bridged_points = 2;
constexpr size_t min_zone_points = 4;
constexpr double min_peak_pct = 20;
constexpr double firm_peak_pct = 40;
constexpr double firm_speed_drop = 2;  // m/s
constexpr double near_peak_share = 0.9;
constexpr size_t apex_search_points = 80;
constexpr double corner_exit_throttle_pct = 50;
constexpr size_t full_throttle_search_points = 199;
// A float, so that a reading of 0.08f compares equal. Widened to double, that reading is slightly
// below 0.08.
constexpr float trail_steering = 0.08f;

// The points from `begin` up to, but not including, `end`.
struct Stretch {
  size_t begin;
  size_t end;

  size_t size() const { return end - begin; }
};

// Holds views into the trace, which must outlive it.
class ZoneFinder {
 public:
  ZoneFinder(const LapTrace& trace, double length_m)
      : points_(trace.time.size()),
        length_m_(length_m),
        time_(trace.time),
        distance_(trace, lap_distance_channel),
        speed_(trace, "vehicle.speed"),
        brake_(trace, "inputs.brake"),
        throttle_(trace, "inputs.throttle"),
        steering_(trace, "inputs.steering"),
        gear_(trace, "transmission.gear"),
        lockup_(trace, "alerts.lockup"),
        abs_(trace, "flags.absActive") {}

  // Starting a stretch takes pedal_applied_pct, but the lower brake_released_pct is enough to
  // carry it on, so a pedal wavering at the first threshold does not split a zone.
  std::optional<Stretch> next_braking(size_t from) const {
    const size_t begin = find_point(from, points_, [&](auto k) { return braking(k); });
    if (begin == points_) {
      return std::nullopt;
    }
    size_t end = begin + 1;
    // k - end is the number of weak points since the last braked one. With end at 3 and points 3
    // and 4 weak, point 5 can still join because 5 - 3 is 2; a third weak point ends the stretch.
    // Trailing weak points are left out.
    for (size_t k = end; k < points_ && k - end <= max_bridged_points; ++k) {
      if (brake_[k] >= brake_released_pct) {
        end = k + 1;
      }
    }
    return Stretch{begin, end};
  }

  // Nothing when the braking was too short or too light to count.
  std::optional<BrakeZone> measure(Stretch zone) const {
    const std::optional<double> entry_speed = speed_.at(zone.begin);
    const double peak = peak_brake(zone);
    if (!entry_speed || zone.size() < min_zone_points || peak < min_peak_pct) {
      return std::nullopt;
    }
    const size_t apex = slowest_point(zone);
    // A light peak needs a real loss of speed: at 30%, slowing from 50 to 48.5 m/s is dropped and
    // to 47 is kept. From 40% up the loss does not matter.
    if (peak < firm_peak_pct && *entry_speed - speed_[apex] < firm_speed_drop) {
      return std::nullopt;
    }
    // A gap in distance or time is stored as 0. The stretch holds at least one point, so end - 1
    // is valid. gear_min is the gear at the slowest point, which need not be the lowest one used.
    return BrakeZone{
        .start_m = distance_at(zone.begin),
        .start_frac = length_m_ > 0 ? distance_at(zone.begin) / length_m_ : 0,
        .end_m = distance_at(zone.end - 1),
        .start_ms = time_.at(zone.begin).value_or(0),
        .entry_speed = *entry_speed,
        .min_speed = speed_[apex],
        .min_speed_m = distance_at(apex),
        .peak_brake = peak,
        .time_to_peak_s = time_to_peak_s(zone, peak),
        .duration_s = points_to_seconds(zone.size()),
        .trail_s = trail_braking_s(zone),
        .coast_s = coasting_s(zone),
        .full_throttle_m = full_throttle_m(zone),
        .gear_entry = gear_.at(zone.begin),
        .gear_min = gear_.at(apex),
        .lockup = set_during(lockup_, zone),
        .abs = set_during(abs_, zone),
    };
  }

 private:
  bool braking(size_t point) const { return brake_[point] >= pedal_applied_pct; }

  double distance_at(size_t point) const { return distance_.at(point).value_or(0); }

  double peak_brake(Stretch zone) const {
    double peak = 0;
    for (size_t k = zone.begin; k < zone.end; ++k) {
      // fmax passes over NaN, so gaps inside the zone do not spoil the peak.
      peak = std::fmax(peak, brake_[k]);
    }
    return peak;
  }

  // The car keeps slowing after the brake is released, until the driver is back on the throttle.
  size_t slowest_point(Stretch zone) const {
    const size_t exit =
        find_point(zone.end, std::min(zone.end + apex_search_points, points_),
                   [&](auto k) { return throttle_[k] >= corner_exit_throttle_pct; });
    // measure has checked that this speed is finite. NaN does not compare as less, so the result
    // is a finite reading too, the earliest if several tie.
    size_t slowest = zone.begin;
    for (size_t k = zone.begin; k < exit; ++k) {
      if (speed_[k] < speed_[slowest]) {
        slowest = k;
      }
    }
    return slowest;
  }

  double time_to_peak_s(Stretch zone, double peak) const {
    const size_t reached = find_point(zone.begin, zone.end,
                                      [&](auto k) { return brake_[k] >= near_peak_share * peak; });
    return points_to_seconds(reached - zone.begin);
  }

  std::optional<double> trail_braking_s(Stretch zone) const {
    if (!steering_.present()) {
      return std::nullopt;
    }
    return points_to_seconds(count_points(
        zone.begin, zone.end, [&](auto k) { return std::abs(steering_[k]) >= trail_steering; }));
  }

  double coasting_s(Stretch zone) const {
    // Without this, a missing throttle would count as coasting up to the next braking or the end
    // of the trace.
    if (!throttle_.present()) {
      return 0;
    }
    const size_t applied = find_point(
        zone.end, points_, [&](auto k) { return braking(k) || throttle_[k] >= pedal_applied_pct; });
    return points_to_seconds(applied - zone.end);
  }

  std::optional<double> full_throttle_m(Stretch zone) const {
    const size_t limit = std::min(zone.end + full_throttle_search_points, points_);
    const size_t point = find_point(
        zone.end, limit, [&](auto k) { return braking(k) || throttle_[k] >= full_throttle_pct; });
    // A point with both pedals down counts as braking, so it ends the search with nothing found.
    if (point == limit || braking(point)) {
      return std::nullopt;
    }
    return distance_at(point);
  }

  static std::optional<bool> set_during(const Column& flag, Stretch zone) {
    if (!flag.present()) {
      return std::nullopt;
    }
    return find_point(zone.begin, zone.end, [&](auto k) { return flag.is_set(k); }) != zone.end;
  }

  size_t points_;
  double length_m_;
  Column time_;
  Column distance_;
  Column speed_;
  Column brake_;
  Column throttle_;
  Column steering_;
  Column gear_;
  Column lockup_;
  Column abs_;
};

}  // namespace

std::vector<BrakeZone> find_braking_zones(const LapTrace& trace, double length_m) {
  const ZoneFinder finder(trace, length_m);
  std::vector<BrakeZone> zones;
  // The stretch's end lies beyond the point the search began from, so the loop moves on even when
  // measure rejects it.
  for (auto stretch = finder.next_braking(0); stretch;
       stretch = finder.next_braking(stretch->end)) {
    if (const auto zone = finder.measure(*stretch)) {
      zones.push_back(*zone);
    }
  }
  return zones;
}

}  // namespace corvane::analysis
