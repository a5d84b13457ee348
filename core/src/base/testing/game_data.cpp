/*
 * Puts relative paths under two root folders, without checking that anything exists there.
 */
#include "base/testing/game_data.h"

namespace corvane::testing {

Path game_data(const Path& relative) {
  return CORVANE_GAME_DATA / relative;
}

Path source_file(const Path& relative) {
  return CORVANE_SOURCE_DIR / relative;
}

}  // namespace corvane::testing
