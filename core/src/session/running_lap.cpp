/*
 * Keeps the figures of the lap being driven and can take them back to an earlier moment.
 * `accumulate` brings distance, pedals, fuel and off-track state up to date, and `store_sample`
 * then copies distance and off-track state into the sample list, so it has to run second. `rewind`
 * cuts that list and counts pedals, top speed and distance again from what remains. The smaller
 * functions keep track of where the car is on a line and of what measured its progress.
 */
#include "session/running_lap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"

namespace corvane::session {
namespace {

constexpr double pedal_travel = 255.0;
constexpr double full_throttle_from = 0.98;
constexpr double pedal_dead_zone = 0.02;
constexpr float drift_min_speed = 10.0F;
constexpr float drift_min_slip_deg = 25.0F;
constexpr double refuel_margin = 0.5;
// Shorter steps give no heading; longer ones were not driven.
constexpr double min_mark_step_m = 0.5;
constexpr double max_mark_step_m = 30.0;
// As far as the first search for the car along a line reaches, on the shortest line.
constexpr double just_past_the_line_m = 250.0;

// Slip to either side counts. Without a slip angle in the input no sample is a drift.
bool is_drifting(const games::SessionInput& input) {
  return input.body_slip_deg && input.speed >= drift_min_speed &&
         std::abs(*input.body_slip_deg) >= drift_min_slip_deg;
}

// One speed that is NaN or infinite would otherwise spoil the distance for the rest of the lap.
double known_speed(float speed) {
  return finite_or(speed, 0.0F);
}

}  // namespace

void PedalCounts::add(uint8_t throttle, uint8_t brake) {
  const double throttle_share = throttle / pedal_travel;
  const bool on_brake = brake / pedal_travel > pedal_dead_zone;
  ++samples;
  // Full throttle and braking are counted apart, so a sample with both pedals down adds to both,
  // while coasting needs both released. A throttle of 250 is 0.9804 and counts as full, 249 is
  // 0.9765 and does not; a brake of 5 is 0.0196 and still within the dead zone, 6 is 0.0235 and
  // braking.
  if (throttle_share >= full_throttle_from) {
    ++full_throttle;
  }
  if (on_brake) {
    ++braking;
  } else if (throttle_share < pedal_dead_zone) {
    ++coasting;
  }
}

void RunningLap::accumulate(const games::SessionInput& input,
                            const normalized::NormalizedFrame& frame, double dt_s) {
  const double speed = known_speed(input.speed);
  distance_m += dt_s * speed;
  max_speed = std::max(max_speed, speed);
  pedals.add(input.throttle, input.brake);
  if (is_drifting(input)) {
    ++drift_samples;
  }

  const auto fuel = static_cast<double>(input.fuel_level);
  // The level is compared with the start of the lap, not with the last sample: from 40.0, a
  // reading of 40.4 passes as a slight rise and 40.6 as refuelling. The flag then holds for the
  // rest of the lap.
  if (!fuel_at_start) {
    fuel_at_start = fuel;
  } else if (fuel > *fuel_at_start + refuel_margin) {
    fuel_refilled = true;
  }

  const bool off_track = frame[slot::alerts_off_track_surface] == 1.0;
  // Counts the moments of leaving the track, not the samples spent off it: on, off, off, on, off
  // makes two.
  if (off_track && !off_track_now) {
    ++off_track_events;
  }
  off_track_now = off_track;
}

void RunningLap::store_sample(const games::SessionInput& input) {
  if (samples.size() >= max_lap_samples || !input.position) {
    return;
  }
  analysis::LapSample& sample = samples.emplace_back();
  if (input.prefer_lap_fraction && input.lap_fraction) {
    sample.lap_fraction = static_cast<float>(*input.lap_fraction);
  }
  const auto [x, y, z] = *input.position;
  sample.elapsed_ms = static_cast<float>(elapsed_ms);
  sample.x = x;
  sample.y = y;
  sample.z = z;
  sample.speed = input.speed;
  sample.rpm = input.rpm;
  sample.fuel = input.fuel_level;
  sample.tyre_temp = input.tyre_temp;
  sample.distance_m = static_cast<float>(distance_m);
  sample.off_track = off_track_now ? 1 : 0;
  sample.gear = saturate<int8_t>(input.gear);
  sample.throttle = input.throttle;
  sample.brake = input.brake;
}

void RunningLap::mark_surfaces(track::Point position, bool wheel_frame,
                               const normalized::NormalizedFrame& frame) {
  const std::array codes{frame[slot::surface_fl], frame[slot::surface_fr], frame[slot::surface_rl],
                         frame[slot::surface_rr]};
  // Returning here also leaves the stored position alone, so the next step is measured from the
  // last place that was noted.
  if (std::ranges::none_of(codes, [](double code) { return std::isfinite(code) && code > 0.0; })) {
    return;
  }
  const track::Point from = surface_mark_position.value_or(position);
  const double step_m = track::distance(from, position);
  // Short steps add up because the stored position does not move: at 0.3 m a sample in a straight
  // line, the second one is 0.6 m away and marks.
  if (surface_mark_position && step_m <= min_mark_step_m) {
    return;
  }
  // Stored before the upper limit is checked, so a jump marks nothing but the step after it starts
  // from the new place. The first call ends here in the same way, with a step of zero.
  surface_mark_position = position;
  if (step_m > min_mark_step_m && step_m < max_mark_step_m) {
    const track::Point heading = (position - from) / step_m;
    // The heading turned by a right angle: (0, 1) in x and z gives (1, 0).
    const track::Point side = wheel_frame ? track::Point{heading.z, -heading.x} : track::Point{};
    track::mark_wheel_surfaces(surfaces, position, heading, side, codes);
  }
}

void RunningLap::rewind(double lap_time_ms) {
  // Taken before samples are erased, and at least 1 so that an empty list does not lead to a
  // division by zero.
  const auto stored = static_cast<double>(std::max<size_t>(samples.size(), 1));
  std::erase_if(samples, [lap_time_ms](const analysis::LapSample& sample) {
    return static_cast<double>(sample.elapsed_ms) > lap_time_ms;
  });
  analysis::rewind_trace(trace, lap_time_ms);

  // Samples do not say which of them were drifting, so the count shrinks in proportion.
  const auto kept = static_cast<double>(samples.size());
  // With 400 of 600 samples kept, 30 drift samples become 20.
  drift_samples = saturate<uint32_t>(std::round(drift_samples * kept / stored));
  pedals = {};
  max_speed = 0.0;
  for (const analysis::LapSample& sample : samples) {
    pedals.add(sample.throttle, sample.brake);
    max_speed = std::max(max_speed, known_speed(sample.speed));
  }
  distance_m = samples.empty() ? 0.0 : static_cast<double>(samples.back().distance_m);
  elapsed_ms = lap_time_ms;
  ++rewinds;

  // All of these describe the car before it jumped back. An old mark position, for one, would join
  // two places that were not driven in one step.
  live_delta = {};
  progress.reset();
  last_line_distance.reset();
  surface_mark_position.reset();
}

void ProgressOrigin::measured_on(std::optional<std::string_view> id) {
  // Must run before the id is stored below. Readings on A, A and B leave A as the track and
  // `one_line` false; a reading on no track clears the flag too, and nothing here sets it again.
  if (!id || (track_id && *track_id != *id)) {
    one_line = false;
  }
  if (!track_id && id) {
    track_id = std::string(*id);
  }
}

// On a partial lap `distance_m` counts from an unknown place, so even a small value does not put
// the car near the start.
void RunningLap::lose_place_on_line() {
  last_line_distance.reset();
  // Only just past the line, the car is still where any line starts.
  line_search = !partial && distance_m < just_past_the_line_m ? LineSearch::near_start
                                                              : LineSearch::whole_line;
}

std::optional<double> RunningLap::fuel_drop(const games::SessionInput& input) const {
  // The negated comparison makes a capacity of NaN count as no tank.
  if (!fuel_at_start || fuel_refilled || !(input.fuel_capacity > 0.0F)) {
    return std::nullopt;
  }
  return if_finite(*fuel_at_start - static_cast<double>(input.fuel_level));
}

}  // namespace corvane::session
