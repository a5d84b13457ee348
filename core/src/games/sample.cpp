/*
 * Helpers that decoders share for filling a sample: text pairs, gaps, lap times and gears go in
 * first, and the completing step then copies from the frame into the session input. That copy runs
 * one way, so frame values written after it do not reach the input.
 */
#include "games/sample.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace corvane::games {

// The first match wins, since adding never checks for duplicates. The result views the list's own
// string and must not outlive it or a change to the list.
std::optional<std::string_view> find_meta(const MetaList& meta, std::string_view key) {
  const auto found = std::ranges::find(meta, key, &MetaList::value_type::first);
  if (found == meta.end()) {
    return std::nullopt;
  }
  return found->second;
}

void add_meta(MetaList& meta, std::string_view key, std::string_view text) {
  if (!text.empty()) {
    meta.emplace_back(key, text);
  }
}

void complete_input(Sample& sample) {
  normalized::drop_infinities(sample.values);
  const auto& values = sample.values;
  const auto single = [&](size_t at) { return static_cast<float>(values[at]); };
  // Tests the value after narrowing, because a finite double can be too large for a float.
  const auto single_or_zero = [&](size_t at) {
    return std::isfinite(single(at)) ? single(at) : 0.0F;
  };
  // Percent to a byte: 50 gives 127.5, which rounds to 128.
  const auto pedal = [&](size_t at) {
    return saturate<uint8_t>(std::round(values[at] * 255 / 100));
  };

  SessionInput& input = sample.input;
  input.lap_count = saturate<int32_t>(values[slot::timing_lap_count]);
  input.total_laps = saturate<int32_t>(values[slot::timing_total_laps]);
  input.last_lap_ms = saturate<int32_t>(values[slot::timing_last_lap]);
  input.current_lap_ms = normalized::value_at(values, slot::timing_current_lap_time_game);
  input.speed = single_or_zero(slot::vehicle_speed);
  input.rpm = single_or_zero(slot::engine_rpm);
  input.gear = saturate<int16_t>(normalized::signed_gear(values));
  input.throttle = pedal(slot::inputs_throttle);
  input.brake = pedal(slot::inputs_brake);
  // Relies on the four wheels' temperature slots being consecutive, from front left on.
  for (size_t wheel = 0; wheel < normalized::wheel_count; ++wheel) {
    input.tyre_temp[wheel] = single(slot::tyres_fl_temperature + wheel);
  }

  const std::array position{single(slot::motion_position_x), single(slot::motion_position_y),
                            single(slot::motion_position_z)};
  // All three coordinates or none, so a partly known place is never passed on.
  if (std::ranges::all_of(position, [](float value) { return std::isfinite(value); })) {
    input.position = position;
  }
  // A real fuel level takes precedence. With only a percentage, 40 becomes a level of 40 in a
  // capacity of 100, which keeps the ratio right.
  if (std::isfinite(values[slot::fuel_level])) {
    input.fuel_level = single(slot::fuel_level);
    input.fuel_capacity = single_or_zero(slot::fuel_capacity);
  } else if (std::isfinite(values[slot::fuel_percent])) {
    input.fuel_level = single(slot::fuel_percent);
    input.fuel_capacity = 100;
  }
}

// Needs the list in race order, since neighbours in it are taken as neighbours on the road. The
// gap behind is the following car's own interval: with 1200 for the player and 800 for the next
// car, ahead is 1200 and behind 800. A leader's gap ahead is left as it was.
void write_gaps(std::span<const CarStanding> standings, normalized::NormalizedFrame& frame) {
  const auto own = std::ranges::find_if(standings, &CarStanding::player);
  if (own == standings.end()) {
    return;
  }
  frame[slot::race_gap_leader] = own->gap_ms.value_or(no_value);
  if (own != standings.begin()) {
    frame[slot::race_gap_ahead] = own->interval_ms.value_or(no_value);
  }
  if (const auto behind = own + 1; behind != standings.end()) {
    frame[slot::race_gap_behind] = behind->interval_ms.value_or(no_value);
  }
}

double lap_time_from_seconds(double seconds) {
  return normalized::lap_time_or_absent(std::round(seconds * 1000));
}

// Reverse and neutral both store gear 0, and only the flag tells them apart: −1 sets it, 0 does
// not.
void write_gear(normalized::NormalizedFrame& frame, int gear) {
  frame[slot::transmission_gear] = std::max(gear, 0);
  frame[slot::flags_in_gear] = normalized::flag_value(gear != 0);
}

}  // namespace corvane::games
