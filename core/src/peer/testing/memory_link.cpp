/*
 * Joins the endpoints of one process by shared state instead of sockets. A dial finds the target's
 * listener by its key in the network, builds one MemoryConnectionState and queues it there; the
 * dialler keeps side 0, accept hands out side 1, and both work on that state under its single
 * mutex. Endpoints own the network and their listener, while the network refers back to listeners
 * and connections only weakly. Listener and network mutexes are released before a connection is
 * ended.
 */
#include "peer/testing/memory_link.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <random>
#include <vector>

#include "peer/address.h"

namespace corvane::peer::testing {

// MemoryEndpoint::address copies this many bytes into PeerAddress::key, which must have room for
// them.
constexpr size_t key_size = 32;

// The gate that hold_links shuts. Waiters are counted under a second mutex, because a count under
// the first could be neither raised nor read while a test holds it.
struct MemoryNetwork::LinkHold {
  std::mutex mutex;
  std::mutex count_mutex;
  std::condition_variable count_changed;
  size_t waiting = 0;

  // Counts itself in before it blocks, so that a test can see the call waiting. The mutex is
  // dropped as soon as it is taken, since only the wait matters; with no hold in force the call
  // goes straight through.
  void pass() {
    count(true);
    {
      const std::lock_guard lock(mutex);
    }
    count(false);
  }

  void count(bool entering) {
    {
      const std::lock_guard lock(count_mutex);
      waiting = entering ? waiting + 1 : waiting - 1;
    }
    count_changed.notify_all();
  }
};

// Both sides of one connection and its one stream. Side 0 dialled, side 1 accepted; direction i
// carries what side i writes.
struct MemoryConnectionState {
  struct Direction {
    std::deque<char> bytes;
    bool finished = false;
  };

  std::mutex mutex;
  // Readers, writers, accept_stream and wait_closed wait here for different conditions, so each
  // change notifies all of them: waking just one could pick a waiter that still has nothing to do.
  std::condition_variable changed;
  std::array<Direction, 2> directions;
  std::array<std::string, 2> keys;
  std::shared_ptr<MemoryNetwork::LinkHold> hold;
  std::shared_ptr<const WaitClock> clock;
  size_t buffer_bytes = 0;
  bool stream_opened = false;
  std::optional<CloseInfo> closed;

  // The first end wins. A connection closed with code 7 and then destroyed keeps code 7, although
  // its destructor closes it again with code 0.
  void end(CloseInfo info) {
    {
      const std::lock_guard lock(mutex);
      if (closed) {
        return;
      }
      closed = std::move(info);
    }
    changed.notify_all();
  }

  // The error of a wait that the end of the connection cut short.
  std::string ended_error() const {
    // The caller holds the mutex and has seen `closed` set; it is dereferenced here without a
    // check.
    if (!closed->reason.empty()) {
      return closed->reason;
    }
    return closed->by_application ? "closed" : "connection lost";
  }

  // False when the deadline passed first.
  template <typename Ready>
  bool wait(std::unique_lock<std::mutex>& lock, Instant deadline, Ready ready) {
    return clock->wait_until(lock, changed, deadline, ready);
  }
};

// The part of an endpoint that dials from others reach. `incoming` owns a connection until accept
// takes it; `connections` lists weakly both those dialled to this endpoint and those dialled from
// it, so that close can end them without keeping them alive.
struct MemoryNetwork::Listener {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<MemoryConnectionState>> incoming;
  std::vector<std::weak_ptr<MemoryConnectionState>> connections;
  std::string alpn;
  bool closed = false;

  void add(const std::shared_ptr<MemoryConnectionState>& connection) {
    const std::lock_guard lock(mutex);
    connections.push_back(connection);
  }
};

namespace {

class MemoryStream final : public Stream {
 public:
  MemoryStream(std::shared_ptr<MemoryConnectionState> state, size_t side)
      : state_(std::move(state)), side_(side) {}

  // Waits for bytes, the writer's finish or the end of the connection, and returns what is there
  // without waiting to fill `into`. The end of the connection comes first: bytes still buffered
  // then are no longer delivered.
  Result<size_t> read_some(std::span<std::byte> into, Instant deadline) override {
    std::unique_lock lock(state_->mutex);
    auto& in = state_->directions[1 - side_];
    if (!state_->wait(lock, deadline,
                      [&] { return state_->closed || !in.bytes.empty() || in.finished; })) {
      return fail("timed out");
    }
    if (state_->closed) {
      return fail(state_->ended_error());
    }
    // After the wait, an empty buffer means that the writer has finished, so a count of 0 tells
    // the caller that the stream is at its end.
    const size_t count = std::min(into.size(), in.bytes.size());
    std::copy_n(in.bytes.begin(), count, reinterpret_cast<char*>(into.data()));
    in.bytes.erase(in.bytes.begin(), in.bytes.begin() + static_cast<ptrdiff_t>(count));
    lock.unlock();
    // A writer may be waiting for the room just freed.
    state_->changed.notify_all();
    return count;
  }

  // Hands the bytes over in pieces as room appears. With a buffer of 4, writing 10 bytes puts in 4
  // and waits; once the reader takes 3, the next 3 follow. One deadline covers the whole call, and
  // pieces already buffered when it passes stay there for the reader.
  Result<void> write(std::string_view bytes, Instant deadline) override {
    auto& out = state_->directions[side_];
    while (!bytes.empty()) {
      std::unique_lock lock(state_->mutex);
      if (!state_->wait(lock, deadline, [&] {
            return state_->closed || out.bytes.size() < state_->buffer_bytes;
          })) {
        return fail("timed out");
      }
      if (state_->closed) {
        return fail(state_->ended_error());
      }
      if (out.finished) {
        return fail("stream finished");
      }
      // The wait ended with room in the buffer, which never holds more than `buffer_bytes`, so the
      // difference is at least 1 and each turn makes progress.
      const size_t count = std::min(bytes.size(), state_->buffer_bytes - out.bytes.size());
      out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.begin() + count);
      bytes.remove_prefix(count);
      lock.unlock();
      state_->changed.notify_all();
    }
    return {};
  }

  size_t unacknowledged_bytes() const override {
    // What the other side has not yet read counts as unacknowledged.
    const std::lock_guard lock(state_->mutex);
    return state_->directions[side_].bytes.size();
  }

  // Bytes already buffered stay readable; the reader gets its 0 only after the last of them.
  void finish() override {
    {
      const std::lock_guard lock(state_->mutex);
      state_->directions[side_].finished = true;
    }
    state_->changed.notify_all();
  }

 private:
  std::shared_ptr<MemoryConnectionState> state_;
  const size_t side_;
};

class MemoryConnection final : public Connection {
 public:
  MemoryConnection(std::shared_ptr<MemoryConnectionState> state, size_t side)
      : state_(std::move(state)), side_(side) {}
  // Passes through the hold like any other close, so dropping a connection blocks while a test
  // holds the links.
  ~MemoryConnection() override { MemoryConnection::close(0, ""); }

  // Never waits, as there is nothing to negotiate. The connection has a single pair of directions,
  // so a second call returns another handle on the same bytes.
  Result<std::unique_ptr<Stream>> open_stream(Instant) override {
    {
      const std::lock_guard lock(state_->mutex);
      if (state_->closed) {
        return fail(state_->ended_error());
      }
      state_->stream_opened = true;
    }
    state_->changed.notify_all();
    return std::make_unique<MemoryStream>(state_, side_);
  }

  // The flag stays set once a stream was opened, so later calls return at once with a further
  // handle on the same stream.
  Result<std::unique_ptr<Stream>> accept_stream(Instant deadline) override {
    std::unique_lock lock(state_->mutex);
    if (!state_->wait(lock, deadline, [&] { return state_->closed || state_->stream_opened; })) {
      return fail("timed out");
    }
    if (state_->closed) {
      return fail(state_->ended_error());
    }
    return std::make_unique<MemoryStream>(state_, side_);
  }

  void close(uint64_t code, std::string_view reason) override {
    // Waits before the state is touched and without its mutex: during a hold the other side still
    // sees an open connection and can go on reading and writing.
    state_->hold->pass();
    state_->end({.code = code, .reason = std::string(reason), .by_application = true});
  }

  std::optional<CloseInfo> closed() const override {
    const std::lock_guard lock(state_->mutex);
    return state_->closed;
  }

  std::optional<CloseInfo> wait_closed(Instant deadline) override {
    std::unique_lock lock(state_->mutex);
    // The result of the wait can be ignored: when the deadline passes first, `closed` is still
    // empty and says so.
    state_->wait(lock, deadline, [&] { return state_->closed.has_value(); });
    return state_->closed;
  }

  Path path() const override {
    state_->hold->pass();
    return Path::direct;
  }
  // Needs no mutex: dial sets both keys before it shares the state, and they do not change
  // afterwards.
  std::string peer_key() const override { return state_->keys[1 - side_]; }

 private:
  std::shared_ptr<MemoryConnectionState> state_;
  const size_t side_;
};

std::string random_key() {
  // One generator per thread needs no lock. The keys only have to differ between endpoints, since
  // nothing is proven with them here.
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string key(key_size, '\0');
  for (char& byte : key) {
    byte = static_cast<char>(random());
  }
  return key;
}

class MemoryEndpoint final : public Endpoint {
 public:
  MemoryEndpoint(std::shared_ptr<MemoryNetwork> network, std::string alpn, size_t buffer_bytes,
                 std::shared_ptr<MemoryNetwork::LinkHold> hold)
      : network_(std::move(network)),
        key_(random_key()),
        buffer_bytes_(buffer_bytes),
        hold_(std::move(hold)),
        listener_(std::make_shared<MemoryNetwork::Listener>()) {
    listener_->alpn = std::move(alpn);
  }
  ~MemoryEndpoint() override { MemoryEndpoint::close(); }

  const std::string& own_key() const { return key_; }
  const std::shared_ptr<MemoryNetwork::Listener>& listener() const { return listener_; }

  std::string address() const override {
    PeerAddress address;
    std::copy(key_.begin(), key_.end(), address.key.begin());
    return encode_address(address);
  }
  std::string key() const override { return key_; }

  // Never waits: the connection is returned before the other side accepts it, and bytes written
  // meanwhile sit in the buffer.
  Result<std::unique_ptr<Connection>> dial(std::string_view address_text, Instant) override {
    const auto address = decode_address(address_text);
    if (!address) {
      return fail("invalid address");
    }
    const std::string key(address->key.begin(), address->key.end());
    {
      // Held only for this check. An endpoint may dial its own address, and then `target` below is
      // this same listener, whose mutex cannot be locked twice by one thread.
      const std::lock_guard lock(listener_->mutex);
      if (listener_->closed) {
        return fail("closed");
      }
    }
    const auto target = network_->find(key);
    if (!target || network_->unreachable()) {
      return fail("unreachable");
    }
    auto state = std::make_shared<MemoryConnectionState>();
    state->keys = {key_, key};
    state->buffer_bytes = buffer_bytes_;
    state->hold = hold_;
    state->clock = network_->clock();
    {
      // The check and both insertions share one lock, so a concurrent close of the target either
      // makes this dial fail or finds the connection in its list and ends it.
      const std::lock_guard lock(target->mutex);
      if (target->closed || target->alpn != listener_->alpn) {
        return fail("unreachable");
      }
      target->incoming.push_back(state);
      target->connections.push_back(state);
    }
    target->changed.notify_all();
    // The dialler's listener records it too, so that closing either endpoint ends the connection.
    listener_->add(state);
    network_->track(state);
    return std::make_unique<MemoryConnection>(state, 0);
  }

  Result<std::unique_ptr<Connection>> accept(Instant deadline) override {
    std::unique_lock lock(listener_->mutex);
    if (!network_->clock()->wait_until(lock, listener_->changed, deadline, [&] {
          return listener_->closed || !listener_->incoming.empty();
        })) {
      return fail("timed out");
    }
    if (listener_->closed) {
      return fail("closed");
    }
    auto state = std::move(listener_->incoming.front());
    listener_->incoming.pop_front();
    return std::make_unique<MemoryConnection>(std::move(state), 1);
  }

  // Later calls return early, so the destructor may follow an explicit close. Marking the listener
  // closed before the connections are ended keeps new dials from slipping in behind the list taken
  // here.
  void close() override {
    std::vector<std::weak_ptr<MemoryConnectionState>> connections;
    {
      const std::lock_guard lock(listener_->mutex);
      if (listener_->closed) {
        return;
      }
      listener_->closed = true;
      connections.swap(listener_->connections);
      // Connections not yet accepted lose their owner here, but the dialler's side still holds
      // them and they are ended through the weak list.
      listener_->incoming.clear();
    }
    listener_->changed.notify_all();
    network_->remove(key_);
    for (const auto& weak : connections) {
      if (const auto connection = weak.lock()) {
        // Both sides get this reason as the error of their waits, and the links' hold does not
        // delay it.
        connection->end({.code = 0, .reason = "closed", .by_application = false});
      }
    }
  }

 private:
  const std::shared_ptr<MemoryNetwork> network_;
  const std::string key_;
  const size_t buffer_bytes_;
  const std::shared_ptr<MemoryNetwork::LinkHold> hold_;
  const std::shared_ptr<MemoryNetwork::Listener> listener_;
};

}  // namespace

MemoryNetwork::MemoryNetwork(size_t buffer_bytes, std::shared_ptr<const WaitClock> clock)
    : buffer_bytes_(buffer_bytes), clock_(std::move(clock)), hold_(std::make_shared<LinkHold>()) {}

std::shared_ptr<MemoryNetwork> MemoryNetwork::create(size_t buffer_bytes,
                                                     std::shared_ptr<const WaitClock> clock) {
  // The constructor is private, out of reach of std::make_shared. Shared ownership is required, as
  // open calls shared_from_this.
  return std::shared_ptr<MemoryNetwork>(new MemoryNetwork(buffer_bytes, std::move(clock)));
}

Result<std::unique_ptr<Endpoint>> MemoryNetwork::open(EndpointOptions options) {
  // The lock ends with this lambda. An endpoint's destructor calls remove, which locks the same
  // mutex, so no endpoint may be destroyed while it is held.
  auto endpoint = [&]() -> Result<std::unique_ptr<MemoryEndpoint>> {
    const std::lock_guard lock(mutex_);
    if (!open_failure_.empty()) {
      return fail(open_failure_);
    }
    // Reached only by an open that succeeds; a refused one changes neither the count nor the last
    // options.
    ++opened_;
    last_options_ = options;
    auto made =
        std::make_unique<MemoryEndpoint>(shared_from_this(), options.alpn, buffer_bytes_, hold_);
    listeners_[made->own_key()] = made->listener();
    return made;
  }();
  if (!endpoint) {
    return fail(endpoint.error());
  }
  return std::unique_ptr<Endpoint>(std::move(*endpoint));
}

// The thread that holds this must not close or drop a connection or ask for its path, or it waits
// for itself.
std::unique_lock<std::mutex> MemoryNetwork::hold_links() {
  return std::unique_lock(hold_->mutex);
}

bool MemoryNetwork::wait_for_link_waiters(size_t count, Milliseconds within) const {
  std::unique_lock lock(hold_->count_mutex);
  // Measured in real time and not on the network's clock, so it also ends when a test's clock
  // stands still.
  return hold_->count_changed.wait_for(lock, within, [&] { return hold_->waiting >= count; });
}

void MemoryNetwork::cut_all() {
  std::vector<std::weak_ptr<MemoryConnectionState>> connections;
  {
    const std::lock_guard lock(mutex_);
    // Taking the list leaves it empty; a later cut reaches only connections dialled after this
    // one.
    connections.swap(connections_);
  }
  for (const auto& weak : connections) {
    if (const auto connection = weak.lock()) {
      connection->end({.code = 0, .reason = "connection lost", .by_application = false});
    }
  }
}

void MemoryNetwork::set_unreachable(bool unreachable) {
  // Affects new dials only; connections already made carry on.
  const std::lock_guard lock(mutex_);
  unreachable_ = unreachable;
}

void MemoryNetwork::set_open_failure(std::string failure) {
  const std::lock_guard lock(mutex_);
  // An empty string lets endpoints open again.
  open_failure_ = std::move(failure);
}

size_t MemoryNetwork::opened() const {
  const std::lock_guard lock(mutex_);
  return opened_;
}

EndpointOptions MemoryNetwork::last_options() const {
  const std::lock_guard lock(mutex_);
  return last_options_;
}

void MemoryNetwork::remove(const std::string& key) {
  const std::lock_guard lock(mutex_);
  listeners_.erase(key);
}

std::shared_ptr<MemoryNetwork::Listener> MemoryNetwork::find(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  const auto found = listeners_.find(key);
  // A key that was never there and a listener whose endpoint is gone both give null. The pointer
  // returned keeps the listener alive during a dial even if its endpoint goes away, which is why
  // dial checks `closed` again.
  return found == listeners_.end() ? nullptr : found->second.lock();
}

void MemoryNetwork::track(const std::shared_ptr<MemoryConnectionState>& connection) {
  const std::lock_guard lock(mutex_);
  // Drops the entries of connections that are gone, so the list does not grow with every dial of a
  // long test.
  std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
  connections_.push_back(connection);
}

bool MemoryNetwork::unreachable() const {
  const std::lock_guard lock(mutex_);
  return unreachable_;
}

}  // namespace corvane::peer::testing
