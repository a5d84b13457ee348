// Recognising a known track while the car is still on its first lap.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "track/geometry.h"
#include "track/library.h"

namespace corvane::track {

// A track is detected once this many positions in a row lay near its line.
inline constexpr unsigned detection_run = 240;

struct DetectionCandidate {
  std::string id;
  TrackLine line;
  unsigned hits = 0;  // Positions in a row that lay near the line.
  std::string game_track;
};

// One candidate for each record, in library order.
std::vector<DetectionCandidate> detection_candidates(const TrackLibrary& library);

// Counts one position for every candidate that `hint`, the game's own id of the circuit, does not
// rule out. Gives the id of the first whose run is complete; the later ones are left untouched.
std::optional<std::string> detect_track(std::span<DetectionCandidate> candidates, Point position,
                                        std::optional<std::string_view> hint);

}  // namespace corvane::track
