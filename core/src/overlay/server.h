#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "base/wait_clock.h"
#include "overlay/connection_host.h"
#include "overlay/page_mailbox.h"

namespace corvane::overlay {

inline constexpr uint16_t default_port = 37850;

// Makes the engine send its whole live state again.
using SnapshotRequester = std::function<void()>;
// What the threads of one start share, so that a thread of an earlier start never reacts to a
// later one.
struct Running {
  // The accept thread's last act, after it has closed the listener.
  void finish();
  // Whether the accept thread finished within `patience` on `clock`.
  bool wait_finished(const WaitClock& clock, Milliseconds patience);

  std::atomic<bool> stop = false;
  // Present in home-network mode.
  std::optional<std::string> lan_key;
  uint16_t port = 0;

 private:
  std::mutex mutex_;
  std::condition_variable finished_changed_;
  bool finished_ = false;
};

// The server that feeds overlay pages: in a browser source on this computer, or, with an access
// key, on a phone of the home network. It serves the interface's files and carries the live events
// and a few read-only requests over a WebSocket at /ws.
//
// Hold it by the shared pointer that create() gives: the accept thread and every connection hold
// it too, as the host that they reach it through. Every operation may be called from any thread.
class OverlayServer : public std::enable_shared_from_this<OverlayServer>, private ConnectionHost {
 public:
  // `clock` says when a connection's time to send its request is up, and times the pauses between
  // tries of a taken port and every wait of the server's threads for one another; tests hand in
  // one that they move on. The waits on sockets themselves run in real time.
  static std::shared_ptr<OverlayServer> create(
      AssetLoader assets, RequestHandler requests, SnapshotRequester snapshot = {},
      std::shared_ptr<const WaitClock> clock = steady_wait_clock());
  OverlayServer(const OverlayServer&) = delete;
  OverlayServer& operator=(const OverlayServer&) = delete;

  void set_engine_sender(SnapshotRequester snapshot);

  // Listens on 127.0.0.1, or with a key on every interface, and answers the bound port. A server
  // already running with the same key stays as it is; one with another key is stopped, its pages
  // closed, and the new one takes its port. Port 0 means `default_port`. When the port is taken,
  // the ones after it are tried. Errors: "invalid key", "no free port from {port}", a system error.
  Result<uint16_t> start(uint16_t port, std::optional<std::string> lan_key);
  // Does not wait for the accept thread, which closes the listener within about 100 ms.
  void stop();
  std::optional<uint16_t> status() const;
  bool lan_enabled() const;

  // Hands one serialised event or frame to every page without waiting for any. Only the newest
  // frame waits for a page; a page that lets `max_queued_events` events pile up is dropped.
  void broadcast(std::string_view text, bool is_frame);
  // The same for a frame, while a page is there to take it; false when none is.
  bool broadcast_frame(std::string_view frame);
  void close_clients();
  size_t client_count() const;
  // Until exactly `count` pages are served, or `patience` has passed on the server's clock; true
  // when they are. A page's thread counts it in before it hears the handshake and out as it
  // leaves; a broadcast that drops a page and close_clients count it out as well.
  bool wait_for_clients(size_t count, Milliseconds patience) const;

  // A mailbox that broadcasts reach from now on, until it is closed or removed.
  void add_client(std::shared_ptr<PageMailbox> client) override;
  void remove_client(const PageMailbox& client) override;

 private:
  OverlayServer(AssetLoader assets, RequestHandler requests, SnapshotRequester snapshot,
                std::shared_ptr<const WaitClock> clock);

  std::shared_ptr<ConnectionHost> connection_host();
  Instant now() const override { return clock_->now(); }
  const AssetLoader& assets() const override { return assets_; }
  const RequestHandler& requests() const override { return requests_; }
  void request_snapshot() const override;
  bool connection_began(bool local, size_t limit) override;
  void connection_ended(bool local) override;
  bool wait_for_room(size_t limit, Milliseconds patience) override;

  const AssetLoader assets_;
  const RequestHandler requests_;
  const std::shared_ptr<const WaitClock> clock_;

  std::mutex connections_mutex_;
  std::condition_variable connection_left_;
  size_t connections_ = 0;
  size_t home_network_connections_ = 0;

  mutable std::mutex state_mutex_;
  std::shared_ptr<Running> running_;

  mutable std::mutex clients_mutex_;
  mutable std::condition_variable clients_changed_;
  std::vector<std::shared_ptr<PageMailbox>> clients_;

  mutable std::mutex snapshot_mutex_;
  std::shared_ptr<const SnapshotRequester> snapshot_;
};

// This computer's address on its default route, as text; nothing when it has none but loopback.
std::optional<std::string> lan_ip();

}  // namespace corvane::overlay
