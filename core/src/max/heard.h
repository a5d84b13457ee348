#pragma once

#include <optional>
#include <string_view>

#include "max/answer.h"

namespace corvane::max {

// Answers a recognised phrase, or stays silent when it was not meant for the assistant. A phrase
// is meant for it when one of its first two words is the wake word, or, for 6 s of the engine
// clock after each answer, when it has at most ten words. `now_ms` is that clock.
std::optional<MaxAnswer> on_heard(MaxState& state, std::string_view text, FrameValues frame,
                                  double now_ms, Standings standings, bool comments);

}  // namespace corvane::max
