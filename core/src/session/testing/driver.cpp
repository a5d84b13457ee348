/*
 * Simulates a car on a closed circuit for the session tests. `place_car` turns a lap time into
 * position, pedals, fuel and speed, and `feed` sends that sample through the pipeline and collects
 * the updates. The other moves combine these two, so the car must be placed before a sample is
 * fed. `progress_fit` then measures how well a recorded lap's progress matches its even pace.
 */
#include "session/testing/driver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane::session::testing {
namespace {

// Must not be 0, which the session ignores.
constexpr int32_t car_code = 3311;
constexpr double braking_from = 0.6;
constexpr double coasting_from = 0.8;

}  // namespace

// `settings` is declared before `session` and so is ready when the session is made from it. The
// circuit must be set before the car can be placed on it.
Driver::Driver(track::TrackLibrary library, std::vector<track::Point> circuit)
    : session(new_session(std::move(library), settings)) {
  move_to_circuit(std::move(circuit));
  input().on_track = true;
  input().lap_count = 1;
  input().car_code = car_code;
  input().fuel_capacity = static_cast<float>(fuel_at_line_);
  input().gear = 4;
  input().rpm = 7000;
  place_car(0);
}

const LapSummary& Driver::drive_lap(double time_ms) {
  pace_ms = time_ms;
  drive_to(time_ms);
  input().last_lap_ms = static_cast<int32_t>(time_ms);
  // Set before `cross_line` raises the counter, so that the time carries the number of the lap
  // just finished.
  input().official_last_lap = {input().lap_count, time_ms};
  cross_line();
  return session.laps.at(session.laps.size() - 1).summary;
}

void Driver::drive_to(double lap_ms) {
  if (!session.game_lap_count) {
    // The session's first sample shows the car where it waits, before it moves.
    feed(interval_ms);
  }
  while (lap_ms_ < lap_ms) {
    const double from_ms = lap_ms_;
    // The last step is cut short to end exactly on target: with 20 ms steps, 30 is reached by 20
    // and then 10.
    place_car(std::min(from_ms + interval_ms, lap_ms));
    feed(lap_ms_ - from_ms);
  }
}

void Driver::jump_to(double lap_ms) {
  place_car(lap_ms);
  // The clock moves on by one interval however far the car jumps, as in a real rewind.
  feed(interval_ms);
}

void Driver::cross_line() {
  ++input().lap_count;
  // Lowered before the car is placed, so the level runs on evenly: lap 1 ends at 97.5 and lap 2
  // starts there.
  fuel_at_line_ -= fuel_per_lap;
  place_car(0);
  // The line is crossed at the very instant of the last sample, so no time is added.
  feed(0);
}

void Driver::feed(double dt_ms) {
  now_ms_ += dt_ms;
  const SessionUpdates happened =
      pipeline_step(derived_, session, frame, sample, {}, settings, dt_ms / 1000, now_ms_);
  updates.insert(updates.end(), happened.begin(), happened.end());
}

void Driver::move_to_circuit(std::vector<track::Point> circuit) {
  // Repeats the first point at the end, or the closing stretch would be missing from the length.
  // The circuit must not be empty.
  circuit.push_back(circuit.front());
  circuit_ = track::line_from_points(std::move(circuit));
}

void Driver::place_car(double lap_ms) {
  lap_ms_ = lap_ms;
  // Depends on the pace as well, so a change of `pace_ms` in mid-lap shifts the car at its next
  // placing.
  const double fraction = lap_ms / pace_ms;
  const track::Point at = track::point_at_distance(circuit_, fraction * circuit_.length()).value();

  games::SessionInput& car = sample.input;
  car.current_lap_ms = lap_ms;
  car.position = {static_cast<float>(at.x), 0.0F, static_cast<float>(at.z)};
  car.speed = static_cast<float>(circuit_.length() / pace_ms * 1000);
  car.throttle = fraction < braking_from ? 255 : 0;
  car.brake = fraction >= braking_from && fraction < coasting_from ? 255 : 0;
  car.fuel_level = static_cast<float>(fuel_at_line_ - fraction * fuel_per_lap);
  car.prefer_lap_fraction = gives_lap_fraction;
  car.lap_fraction = gives_lap_fraction ? std::optional(fraction) : std::nullopt;

  normalized::NormalizedFrame& values = sample.values;
  values[slot::vehicle_speed] = car.speed;
  values[slot::engine_rpm] = car.rpm;
  values[slot::transmission_gear] = std::max<int16_t>(car.gear, 0);  // Reverse as 0 too.
  values[slot::inputs_throttle] = normalized::byte_as_percent(car.throttle);
  values[slot::inputs_brake] = normalized::byte_as_percent(car.brake);
  values[slot::fuel_level] = car.fuel_level;
  normalized::write_slots(values, slot::motion_position_x, *car.position);
}

ProgressFit progress_fit(const LapRecord& lap) {
  const auto progress = analysis::trace_channel(lap.trace.value(), "timing.lapProgress");
  if (!progress) {
    // Without the channel the coverage stays 0, so check it too: an error of 0 alone would look
    // perfect.
    return {};
  }
  ProgressFit fit;
  size_t known = 0;
  for (size_t point = 0; point < progress->size(); ++point) {
    if (std::isfinite((*progress)[point])) {
      ++known;
      // At an even pace, the share of time gone equals the share of the lap covered.
      const double share = lap.trace->time[point] / lap.summary.time_ms;
      fit.worst_error = std::max(fit.worst_error, std::abs((*progress)[point] - share));
    }
  }
  fit.coverage = static_cast<double>(known) / static_cast<double>(progress->size());
  return fit;
}

}  // namespace corvane::session::testing
