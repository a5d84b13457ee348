/*
 * Starts the assistant's memory afresh for a new session.
 */
#include "max/state.h"

namespace corvane::max {

void reset(MaxState& state) {
  // The flag is read into the new value before the assignment replaces the old one.
  state = MaxState{.quiet = state.quiet};
}

}  // namespace corvane::max
