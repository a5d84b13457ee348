#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/drive.h"
#include "engine/events.h"
#include "games/context.h"
#include "games/setup_item.h"

// What is being driven, and where. GT7 sends only codes, and its tracks are known by their shape;
// the other games send texts.
namespace corvane::engine {

// Empty while no car is known.
std::string car_name(const Drive& drive);

// GT7's category code, such as "GR3"; nothing in the other games.
std::optional<std::string> category_code(const Drive& drive);

// The game's name for the track, or else the library's.
std::string track_name(const Drive& drive);

// Nothing when the game reports no setup, or one that does not read.
std::optional<std::vector<games::SetupItem>> car_setup(const Drive& drive);

games::SessionContext build_context(const Drive& drive);

MetaMap build_meta(const Drive& drive, const std::optional<std::string>& ps_ip);

}  // namespace corvane::engine
