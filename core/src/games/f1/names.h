#pragma once

#include <string_view>

#include "games/context.h"
#include "normalized/frame.h"

// What the game's ids stand for. An unknown id has an empty name.
namespace corvane::games::f1 {

std::string_view track_name(int id);
std::string_view team_name(int id);
std::string_view compound_name(int visual_id);
SessionType session_type(int id);
normalized::Surface surface(int id);

}  // namespace corvane::games::f1
