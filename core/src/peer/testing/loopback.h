#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/testing/eventually.h"
#include "base/thread.h"
#include "base/wait_clock.h"
#include "peer/peer.h"

// What the peer link's tests and benchmarks share.
namespace corvane::peer::testing {

using corvane::testing::eventually;

inline Instant in(Milliseconds wait, const WaitClock& clock = *steady_wait_clock()) {
  return clock.now() + wait;
}

// The endpoint's address with only its loopback entry, so that nothing is sent beyond the
// machine; with a port, that loopback port in its place.
std::string loopback_address(const Endpoint& endpoint, std::optional<uint16_t> port = {});
// The same for an address as the endpoint wrote it.
std::string loopback_address(std::string_view address, std::optional<uint16_t> port = {});

// Reads the stream to its end; a read error ends the test.
std::string read_all(Stream& stream, Instant deadline);

// A UDP relay of the test's own on loopback between a dialler and an endpoint, which it can cut.
class Cable {
 public:
  explicit Cable(uint16_t to_port);
  ~Cable();
  uint16_t port() const { return port_; }
  // From now on every datagram is dropped, both ways.
  void cut() { cut_ = true; }

 private:
  void run();

  uint16_t to_port_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> cut_ = false;
  Thread thread_;
};

}  // namespace corvane::peer::testing
