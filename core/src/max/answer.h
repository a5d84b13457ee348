#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engineer/frame_values.h"
#include "games/car_standing.h"
#include "max/phrase.h"
#include "max/state.h"

// What the assistant says to each question. Every number is spoken by a clip of its own series
// ("lt95" is a lap time of 95 whole seconds), so each value is first rounded into the series'
// range.
namespace corvane::max {

// The frame may be shorter than the catalogue; missing slots are absent values.
using engineer::FrameValues;
using Standings = std::span<const games::CarStanding>;

// Worked out from the lap memory before each answer.
struct MaxFacts {
  // 1-based, with how much the last lap lost there against the best remembered sector.
  std::optional<uint32_t> worst_sector;
  double worst_sector_loss_ms = 0;
  // The mean of the last (up to) three valid laps, and +1 faster, -1 slower than before.
  std::optional<double> pace_ms;
  int8_t pace_trend = 0;
  std::optional<double> field_fastest_ms;
  uint32_t tyre_laps = 0;
};

MaxFacts work_out_facts(const MaxState& state, FrameValues frame, Standings standings);

// Never fails: what cannot be told is answered "f_no_data" and the like. `number` is the lap of a
// box reminder. Comment clips, "c_...", come last and only with `comments`.
MaxAnswer answer(MaxIntent intent, uint32_t number, FrameValues frame, Standings standings,
                 const MaxFacts& facts, bool comments);

// The clips of one number each; nothing where the series has no clip for it.
struct LapTimeClips {
  std::string seconds;
  std::string tenths;

  bool operator==(const LapTimeClips&) const = default;
};
std::optional<LapTimeClips> lap_time_clips(double time_ms);
std::string gap_clip(double gap_ms);
std::string liters_clip(double liters);
std::string fuel_laps_clip(double laps);
std::optional<std::string> temperature_clip(double celsius);
std::string percent_clip(double value);
std::optional<std::string> remaining_clip(FrameValues frame);
MaxAnswer single_clip(std::string name);

}  // namespace corvane::max
