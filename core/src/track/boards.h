// The distance markers that stand beside the track before a braking zone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "track/roadway.h"

namespace corvane::track {

enum class BoardSource { estimated, confirmed };
JSON_ENUM(BoardSource, "estimated", "confirmed")

struct BrakingBoard {
  uint16_t n = 0;  // The distance written on it.
  bool feet = false;
  float x = 0;
  float z = 0;
  bool left = false;
  uint16_t corner = 0;  // Counted from 1.
  float entry_m = 0;    // The distance along the lap at which the corner begins.
  BoardSource source = BoardSource::estimated;
  std::string reference;  // A link to where confirmed boards are documented, if any.
};
JSON_RECORD(BrakingBoard, (n, feet, x, z, left, corner, entry_m, source, reference),
            omitted("reference"))

// A corner of a pack circuit whose real boards are known.
struct ConfirmedCorner {
  std::string track;  // The pack circuit's id.
  Point near;         // Near the corner's entry.
  std::vector<uint16_t> boards;
  std::optional<bool> left;  // Without it the boards stand on the outside of the corner.
  bool feet = false;
  std::string reference;
};

std::span<const ConfirmedCorner> confirmed_corners();

// The boards of every corner, in lap order: the confirmed ones of the pack circuit `track_id`,
// elsewhere three estimated ones on the outside.
std::vector<BrakingBoard> place_braking_boards(
    std::optional<std::string_view> track_id, const Roadway& roadway,
    std::span<const ConfirmedCorner> confirmed = confirmed_corners());

}  // namespace corvane::track
