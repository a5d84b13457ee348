#pragma once

#include <optional>
#include <span>

#include "max/answer.h"

// What the assistant learns between questions: the laps, the age of the tyres, the box reminder.
namespace corvane::max {

// For every completed lap, valid or not. The oldest of 50 remembered laps is forgotten.
void remember_lap(MaxState& state, std::span<const std::optional<double>> sector_times,
                  double time_ms, bool valid);

// For every published frame. A tyre change is taken to happen at each pit-lane exit, or, in a game
// that reports no pit lane, at each rise of the fuel. Answers "f_box_now" once, on the frame that
// reaches the reminded lap; allocates only then.
std::optional<MaxAnswer> frame_reactions(MaxState& state, FrameValues frame);

}  // namespace corvane::max
