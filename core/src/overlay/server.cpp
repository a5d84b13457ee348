/*
 * Owns the overlay's listening port and the list of pages that hear its broadcasts. start binds a
 * port and hands it to a detached accept loop, which shares a Running with the server: `stop`
 * tells the loop to end, and finish() reports that it has. The running state, the clients, the
 * connection counts and the snapshot requester have a mutex each. start takes the clients' mutex
 * while it holds the state mutex, so the two must not be taken in the opposite order.
 */
#include "overlay/server.h"

#include <algorithm>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/thread.h"
#include "logging/log.h"
#include "overlay/connection.h"

namespace corvane::overlay {
namespace {

constexpr logging::Target logger("corvane_core::overlay");

constexpr size_t min_key_length = 16;
constexpr size_t max_key_length = 64;
constexpr int base_port_tries = 5;
constexpr Milliseconds bind_pause{60};
constexpr uint16_t further_ports = 9;
constexpr Milliseconds finish_patience{1000};

// The ranges are written out so that the locale has no say in what counts as a letter.
bool is_valid_key(std::string_view key) {
  return key.size() >= min_key_length && key.size() <= max_key_length &&
         std::ranges::all_of(key, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
         });
}

// The port is taken over at once after a restart, or the user's browser sources lose it.
Descriptor bind_listener(in_addr_t address, uint16_t port) {
  Descriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  const int on = 1;
  sockaddr_in endpoint{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {address}};
  if (!listener || setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(listener.get(), reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0 ||
      listen(listener.get(), SOMAXCONN) != 0) {
    // An empty descriptor stands for any failure, so a port in use and one that may not be bound
    // look the same to the caller.
    return {};
  }
  return listener;
}

// A port that the server held a moment ago may still be the kernel's for a while: the base port
// is tried again after pauses on `clock` before the ones after it.
Result<std::pair<Descriptor, uint16_t>> bind_first_free(in_addr_t address, uint16_t base,
                                                        const WaitClock& clock) {
  for (int attempt = 1; attempt <= base_port_tries; ++attempt) {
    if (Descriptor listener = bind_listener(address, base)) {
      return std::pair(std::move(listener), base);
    }
    // No pause follows the last try: five tries wait four times, 240 ms in all.
    if (attempt < base_port_tries) {
      clock.pause(bind_pause);
    }
  }
  // Base 8000 goes on to 8001 through 8009. The sum is 32 bits wide so that a high base cannot
  // wrap round: 65530 ends with 65534, and 65535 has no further ports.
  const uint32_t end = std::min<uint32_t>(uint32_t{base} + 1 + further_ports, 65535);
  for (uint32_t port = uint32_t{base} + 1; port < end; ++port) {
    if (Descriptor listener = bind_listener(address, static_cast<uint16_t>(port))) {
      return std::pair(std::move(listener), static_cast<uint16_t>(port));
    }
  }
  return fail("no free port from {}", base);
}

}  // namespace

void Running::finish() {
  {
    // The flag is set under the mutex and wait_finished tests it before sleeping, so a loop that
    // finishes before anyone waits is not missed.
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finished_changed_.notify_all();
}

bool Running::wait_finished(const WaitClock& clock, Milliseconds patience) {
  std::unique_lock lock(mutex_);
  return clock.wait_until(lock, finished_changed_, clock.now() + patience,
                          [this] { return finished_; });
}

std::shared_ptr<OverlayServer> OverlayServer::create(AssetLoader assets, RequestHandler requests,
                                                     SnapshotRequester snapshot,
                                                     std::shared_ptr<const WaitClock> clock) {
  // A shared_ptr must own the server from the start, because connection_host calls
  // shared_from_this.
  return std::shared_ptr<OverlayServer>(new OverlayServer(std::move(assets), std::move(requests),
                                                          std::move(snapshot), std::move(clock)));
}

OverlayServer::OverlayServer(AssetLoader assets, RequestHandler requests,
                             SnapshotRequester snapshot, std::shared_ptr<const WaitClock> clock)
    : assets_(std::move(assets)),
      requests_(std::move(requests)),
      clock_(std::move(clock)),
      snapshot_(std::make_shared<const SnapshotRequester>(std::move(snapshot))) {}

std::shared_ptr<ConnectionHost> OverlayServer::connection_host() {
  // Owns the server as well: the threads that hold it keep the server alive.
  return {shared_from_this(), static_cast<ConnectionHost*>(this)};
}

void OverlayServer::set_engine_sender(SnapshotRequester snapshot) {
  auto replacement = std::make_shared<const SnapshotRequester>(std::move(snapshot));
  const std::lock_guard lock(snapshot_mutex_);
  snapshot_ = std::move(replacement);
}

Result<uint16_t> OverlayServer::start(uint16_t port, std::optional<std::string> lan_key) {
  // Checked before anything is touched, so a bad key leaves a running server as it was.
  if (lan_key && !is_valid_key(*lan_key)) {
    return fail("invalid key");
  }
  const std::lock_guard lock(state_mutex_);
  if (running_) {
    // With the same key, or none both times, the server stays as it is and its port is returned,
    // even if another was asked for.
    if (running_->lan_key == lan_key) {
      return running_->port;
    }
    running_->stop = true;
    // A restart with another key goes back to the port in use, not the one passed in, so the
    // pages' addresses can stay valid.
    port = running_->port;
    // The state mutex is held during this wait, so stop, status and lan_enabled can block for up
    // to a second. If the loop is still not done, the retries in bind_first_free give it a little
    // longer before another port is chosen.
    std::ignore = running_->wait_finished(*clock_, finish_patience);
    // From here on no server counts as running, so if the bind below fails the old one is not
    // brought back.
    running_.reset();
    close_clients();
  }
  const uint16_t base = port == 0 ? default_port : port;
  // Without a key only this computer can connect; a key opens the port on all interfaces.
  const in_addr_t address = htonl(lan_key ? INADDR_ANY : INADDR_LOOPBACK);
  auto [listener, bound] = TRY(bind_first_free(address, base, *clock_));

  auto running = std::make_shared<Running>();
  running->lan_key = std::move(lan_key);
  running->port = bound;
  // Read from `running` because lan_key has been moved from.
  const bool lan = running->lan_key.has_value();
  // Detached, as its connections are, and for the same reason: it holds the server. Whoever needs
  // it gone waits for `running` to say that it has finished, as a restart with another key does.
  try {
    std::thread([host = connection_host(), listener = std::move(listener), running]() mutable {
      name_this_thread("gt7-overlay");
      run_guarded("gt7-overlay",
                  [&] { accept_loop(std::move(host), std::move(listener), running); });
      // Comes after the loop has ended, since a restart takes it as the sign to bind the port
      // again.
      running->finish();
    }).detach();
  } catch (const std::system_error& error) {
    return fail("{}", error.what());
  }
  logger.info("overlay server on port {} ({})", bound, lan ? "home network" : "this computer only");
  // Set only once the thread exists, so a failed start leaves status() empty.
  running_ = std::move(running);
  return bound;
}

// Does not wait for the accept loop, which may hold the port a little longer; a start soon
// afterwards relies on the retries of the base port.
void OverlayServer::stop() {
  {
    const std::lock_guard lock(state_mutex_);
    if (running_) {
      running_->stop = true;
      running_.reset();
    }
  }
  close_clients();
}

std::optional<uint16_t> OverlayServer::status() const {
  const std::lock_guard lock(state_mutex_);
  return running_ ? std::optional(running_->port) : std::nullopt;
}

bool OverlayServer::lan_enabled() const {
  const std::lock_guard lock(state_mutex_);
  return running_ && running_->lan_key;
}

void OverlayServer::broadcast(std::string_view text, bool is_frame) {
  size_t dropped = 0;
  {
    const std::lock_guard lock(clients_mutex_);
    if (clients_.empty()) {
      return;
    }
    // One copy of the text is shared by all mailboxes. Pushing under the lock gives each page
    // concurrent broadcasts in the same order, and a mailbox that refuses the text is dropped from
    // the list.
    const auto shared = std::make_shared<const std::string>(text);
    dropped = std::erase_if(clients_,
                            [&](const auto& client) { return !client->push(shared, is_frame); });
  }
  if (dropped > 0) {
    clients_changed_.notify_all();
  }
}

void OverlayServer::close_clients() {
  std::vector<std::shared_ptr<PageMailbox>> closing;
  {
    const std::lock_guard lock(clients_mutex_);
    // The list is emptied in the same step that closes the mailboxes, so a later broadcast does
    // not meet them. Each session sees its closed mailbox and ends with a Close frame; its
    // remove_client then finds nothing to erase.
    closing.swap(clients_);
    for (const auto& client : closing) {
      client->close();
    }
  }
  clients_changed_.notify_all();
}

bool OverlayServer::broadcast_frame(std::string_view frame) {
  // Saves the work when no page listens. The lock is released before the broadcast, so true means
  // that a page was listed, not that one received the frame.
  if (client_count() == 0) {
    return false;
  }
  broadcast(frame, true);
  return true;
}

size_t OverlayServer::client_count() const {
  const std::lock_guard lock(clients_mutex_);
  return clients_.size();
}

bool OverlayServer::wait_for_clients(size_t count, Milliseconds patience) const {
  std::unique_lock lock(clients_mutex_);
  // Waits for exactly `count` pages; a number passed through between two looks can be missed.
  return clock_->wait_until(lock, clients_changed_, clock_->now() + patience,
                            [&] { return clients_.size() == count; });
}

void OverlayServer::add_client(std::shared_ptr<PageMailbox> client) {
  {
    const std::lock_guard lock(clients_mutex_);
    clients_.push_back(std::move(client));
  }
  clients_changed_.notify_all();
}

void OverlayServer::remove_client(const PageMailbox& client) {
  {
    const std::lock_guard lock(clients_mutex_);
    // Matched by address, and finding none is fine: a broadcast or close_clients may have removed
    // it already.
    std::erase_if(clients_, [&](const auto& entry) { return entry.get() == &client; });
  }
  clients_changed_.notify_all();
}

bool OverlayServer::connection_began(bool local, size_t limit) {
  const std::lock_guard lock(connections_mutex_);
  // A local connection is held against the count of all, one from the home network against its own
  // kind. With 10 open, 4 of them from the home network, a limit of 8 refuses a local one and
  // admits one from the home network.
  if ((local ? connections_ : home_network_connections_) >= limit) {
    return false;
  }
  // Counted under the same lock as the check, so two callers cannot both take the last place.
  // After true the caller owes one connection_ended with the same `local`; after false, none.
  ++connections_;
  home_network_connections_ += local ? 0 : 1;
  return true;
}

void OverlayServer::connection_ended(bool local) {
  {
    const std::lock_guard lock(connections_mutex_);
    --connections_;
    home_network_connections_ -= local ? 0 : 1;
  }
  connection_left_.notify_all();
}

bool OverlayServer::wait_for_room(size_t limit, Milliseconds patience) {
  std::unique_lock lock(connections_mutex_);
  // Room is seen, not reserved: another connection may take it before connection_began is called.
  return clock_->wait_until(lock, connection_left_, clock_->now() + patience,
                            [&] { return connections_ < limit; });
}

void OverlayServer::request_snapshot() const {
  std::shared_ptr<const SnapshotRequester> snapshot;
  {
    const std::lock_guard lock(snapshot_mutex_);
    // Called outside the lock through a share of its own, so the requester may take its time or
    // call set_engine_sender. One that has just been replaced can still be called once.
    snapshot = snapshot_;
  }
  if (*snapshot) {
    (*snapshot)();
  }
}

std::optional<std::string> lan_ip() {
  const Descriptor probe(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  // Connecting a datagram socket sends nothing; it only makes the system choose the route.
  sockaddr_in target{.sin_family = AF_INET, .sin_port = htons(9)};
  // The target is an address reserved for documentation; it only has to lead to the default route.
  // Without a route, connect fails and there is no result.
  inet_pton(AF_INET, "192.0.2.1", &target.sin_addr);
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (!probe ||
      connect(probe.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 ||
      getsockname(probe.get(), reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    return std::nullopt;
  }
  // In host byte order the top byte is the first number of the address, so 127 there means
  // loopback, which other devices cannot reach.
  const uint32_t address = ntohl(local.sin_addr.s_addr);
  if (address == INADDR_ANY || (address >> 24) == 127) {
    return std::nullopt;
  }
  std::array<char, INET_ADDRSTRLEN> text{};
  inet_ntop(AF_INET, &local.sin_addr, text.data(), text.size());
  return std::string(text.data());
}

}  // namespace corvane::overlay
