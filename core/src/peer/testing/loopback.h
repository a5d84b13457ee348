#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "peer/peer.h"

// What the peer link's tests and benchmarks share.
namespace corvane::peer::testing {

inline Instant in(Milliseconds wait) {
  return SteadyClock::now() + wait;
}

// The endpoint's address with only its loopback entry, so that nothing is sent beyond the
// machine; with a port, that loopback port in its place.
std::string loopback_address(const Endpoint& endpoint, std::optional<uint16_t> port = {});

// Reads the stream to its end; a read error ends the test.
std::string read_all(Stream& stream, Instant deadline);

// Looks every 10 ms; false when the condition still fails after `within`.
bool eventually(const std::function<bool()>& condition, Milliseconds within);

}  // namespace corvane::peer::testing
