#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/wait_clock.h"
#include "peer/peer.h"

// The peer link inside one process, for tests of what rides on it. An endpoint's address is the
// real link's form with its key alone, so a dial reaches whichever endpoint of the same network
// holds that key. Streams carry bytes through a bounded buffer, so a reader that stops makes its
// writer wait; close codes, deadlines, the waits that a close ends and the close with code 0 of a
// dropped connection behave as the real link's do.
namespace corvane::peer::testing {

struct MemoryConnectionState;

class MemoryNetwork : public std::enable_shared_from_this<MemoryNetwork> {
 public:
  // `buffer_bytes` bounds each direction of every stream; deadlines are measured on `clock`.
  static std::shared_ptr<MemoryNetwork> create(
      size_t buffer_bytes = 64 * 1024,
      std::shared_ptr<const WaitClock> clock = steady_wait_clock());

  const std::shared_ptr<const WaitClock>& clock() const { return clock_; }

  // Like Endpoint::open; fails with `open_failure` while that is set. The relay setting is kept
  // for the test to read.
  Result<std::unique_ptr<Endpoint>> open(EndpointOptions options);

  // Until the answer is dropped, closing a connection or asking for its path waits, as both do
  // on the real link while its network thread holds the link's lock.
  [[nodiscard]] std::unique_lock<std::mutex> hold_links();
  // Until at least `count` calls wait for that hold to end; false when that takes longer than
  // `within`.
  bool wait_for_link_waiters(size_t count, Milliseconds within = Milliseconds(10'000)) const;

  // Every connection open now ends as one whose network went away: "connection lost".
  void cut_all();
  // Dials fail with "unreachable" while this is set, as behind a broken network.
  void set_unreachable(bool unreachable);
  void set_open_failure(std::string failure);

  // Endpoints opened so far, and the options of the last one.
  size_t opened() const;
  EndpointOptions last_options() const;

  // For the endpoints.
  struct Listener;
  struct LinkHold;
  void remove(const std::string& key);
  std::shared_ptr<Listener> find(const std::string& key) const;
  void track(const std::shared_ptr<MemoryConnectionState>& connection);
  bool unreachable() const;

 private:
  MemoryNetwork(size_t buffer_bytes, std::shared_ptr<const WaitClock> clock);

  const size_t buffer_bytes_;
  const std::shared_ptr<const WaitClock> clock_;
  const std::shared_ptr<LinkHold> hold_;
  mutable std::mutex mutex_;
  std::map<std::string, std::weak_ptr<Listener>> listeners_;
  std::vector<std::weak_ptr<MemoryConnectionState>> connections_;
  bool unreachable_ = false;
  std::string open_failure_;
  size_t opened_ = 0;
  EndpointOptions last_options_;
};

}  // namespace corvane::peer::testing
