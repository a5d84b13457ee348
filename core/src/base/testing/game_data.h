#pragma once

#include "base/file.h"

namespace corvane::testing {

// A file of the game data folder, which a checkout may lack: game_data("tracks/world/Spa.csv").
Path game_data(const Path& relative);

// A file of this repository.
Path source_file(const Path& relative);

}  // namespace corvane::testing

// Skips the test, aloud, when the game data folder lacks the file.
#define REQUIRE_GAME_DATA(relative)                                     \
  if (!::corvane::path_exists(::corvane::testing::game_data(relative))) \
  GTEST_SKIP() << "the game data folder has no " << (relative)
