/*
 * Gives the relay's address: CORVANE_RELAY when it is set, else the build's own.
 */
#include <cstdlib>

#include "base/build_settings.h"
#include "peer/peer.h"

namespace corvane::peer {

std::string default_relay() {
  if (const char* chosen = std::getenv("CORVANE_RELAY")) {
    return chosen;
  }
  return std::string(build::relay);
}

}  // namespace corvane::peer
