/*
 * Turns blocking calls with deadlines into work on a link's shared state. Written bytes are queued
 * as chunks for the network thread to flush; received bytes wait in the stream's buffer, and
 * reading them gives the peer credit to send more. Waits sleep on the core's `changed` and stop
 * early once the link's `ended` is set, which then supplies the error text. Streams and
 * connections share ownership of the link, so its state outlasts whichever goes first.
 */
#include <algorithm>
#include <cstring>

#include <boost/asio/post.hpp>

#include "base/thread.h"
#include "peer/quic.h"
#include "peer/quic_link.h"

// The caller's view of a link: a connection and its streams, on any thread. Each call takes the
// core's lock to look and to queue, and posts what touches QUIC to the network thread.
namespace corvane::peer {
namespace {

// Waits on the core's lock until `done` holds, the link ends or the deadline passes.
template <typename Done>
Result<void> wait_for(std::unique_lock<std::mutex>& lock, QuicLink& link, Instant deadline,
                      Done done) {
  // `done` is asked again before `ended`, so a result that came together with the link's end or
  // the deadline still counts as success.
  link.core->options.clock->wait_until(lock, link.core->changed, deadline,
                                       [&] { return done() || link.ended; });
  if (done()) {
    return {};
  }
  return link.ended ? fail(link.end_text()) : fail("timed out");
}

class LinkStream final : public Stream {
 public:
  LinkStream(std::shared_ptr<QuicLink> link, std::shared_ptr<StreamState> state)
      : link_(std::move(link)), state_(std::move(state)) {}

  // Returns what is there, up to the size of `into`, without waiting to fill it. Zero means the
  // peer finished, or that `into` was empty.
  Result<size_t> read_some(std::span<std::byte> into, Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    StreamState& state = *state_;
    const auto readable = [&] {
      return state.read_at < state.received.size() || state.finish_received || state.reset;
    };
    // Bytes that arrived before the end are still read.
    if (!readable()) {
      TRY(wait_for(lock, *link_, deadline, readable));
    }
    if (state.read_at == state.received.size()) {
      // A reset is an error only when the finish had not arrived; with the finish received, the
      // stream ends normally.
      if (state.reset && !state.finish_received) {
        return fail(link_->ended ? link_->end_text() : "connection lost");
      }
      return 0;
    }
    const size_t count = std::min(into.size(), state.received.size() - state.read_at);
    std::memcpy(into.data(), state.received.data() + state.read_at, count);
    // Reading moves an index instead of the bytes. The read part is erased once it exceeds 1 MiB
    // and half the buffer: with 1.5 MiB read of 2 MiB, the last 0.5 MiB moves to the front. Each
    // erase thus moves fewer bytes than were read.
    state.read_at += count;
    if (state.read_at == state.received.size()) {
      state.received.clear();
      state.read_at = 0;
    } else if (state.read_at > (1u << 20) && state.read_at * 2 > state.received.size()) {
      state.received.erase(0, state.read_at);
      state.read_at = 0;
    }
    // Only the read that finds no credit owed posts a closure; later ones add to the sum. Reads of
    // 1000 and 500 bytes before it runs make one closure that grants 1500.
    const bool post = state.credit_owed == 0;
    state.credit_owed += count;
    if (post && !link_->ended) {
      boost::asio::post(link_->core->io, [link = link_, state = state_] {
        run_guarded("peer credit", [&] {
          const std::lock_guard lock(link->core->mutex);
          if (!link->ended && state->credit_owed > 0) {
            // QUIC counts each stream byte against the stream's limit and the connection's, so
            // both must grow or the peer stalls.
            ngtcp2_conn_extend_max_stream_offset(link->conn, state->id, state->credit_owed);
            ngtcp2_conn_extend_max_offset(link->conn, state->credit_owed);
            state->credit_owed = 0;
            flush(*link);
          }
        });
      });
    }
    return count;
  }

  // Returns once the bytes have been sent, not acknowledged. With 100 bytes queued before, a write
  // of 50 starts at offset 100 and waits for `sent` to reach 150. A timeout leaves the chunk
  // queued, so writing the same bytes again would queue them twice.
  Result<void> write(std::string_view bytes, Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    StreamState& state = *state_;
    if (link_->ended) {
      return fail(link_->end_text());
    }
    if (state.finish_wanted) {
      return fail("the stream is finished");
    }
    if (bytes.empty()) {
      return {};
    }
    state.chunks.push_back({state.queued, std::string(bytes)});
    state.queued += bytes.size();
    const uint64_t target = state.queued;
    link_->schedule_flush();
    TRY(wait_for(lock, *link_, deadline,
                 [&] { return state.sent >= target || state.closed || state.reset; }));
    if (state.sent < target) {
      return fail("connection lost");
    }
    return {};
  }

  size_t unacknowledged_bytes() const override {
    const std::lock_guard lock(link_->core->mutex);
    // The minimum keeps the unsigned subtraction from wrapping: were more acknowledged than
    // queued, the answer is 0.
    return static_cast<size_t>(state_->queued - std::min(state_->acknowledged, state_->queued));
  }

  void finish() override {
    const std::lock_guard lock(link_->core->mutex);
    if (!state_->finish_wanted && !link_->ended) {
      state_->finish_wanted = true;
      link_->schedule_flush();
    }
  }

 private:
  std::shared_ptr<QuicLink> link_;
  std::shared_ptr<StreamState> state_;
};

// Owns the link's life for the caller: destroying it closes the link with code 0, also under
// streams that are still held.
class LinkConnection final : public Connection {
 public:
  explicit LinkConnection(std::shared_ptr<QuicLink> link) : link_(std::move(link)) {}
  ~LinkConnection() override { close(0, ""); }

  Result<std::unique_ptr<Stream>> open_stream(Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    if (link_->ended) {
      return fail(link_->end_text());
    }
    struct Opening {
      bool done = false;
      int64_t id = -1;
    };
    // Shared with the closure, which may run after this call has timed out and returned.
    auto opening = std::make_shared<Opening>();
    boost::asio::post(link_->core->io, [link = link_, opening] {
      run_guarded("peer stream", [&] {
        const std::lock_guard lock(link->core->mutex);
        if (!link->ended && ngtcp2_conn_open_bidi_stream(link->conn, &opening->id, nullptr) == 0) {
          // Makes the stream's state under the lock, so that the at() below finds it.
          link->stream(opening->id);
        } else {
          opening->id = -1;
        }
        opening->done = true;
        link->core->changed.notify_all();
      });
    });
    TRY(wait_for(lock, *link_, deadline, [&] { return opening->done; }));
    if (opening->id < 0) {
      return fail("no more streams on this connection");
    }
    return std::make_unique<LinkStream>(link_, link_->streams.at(opening->id));
  }

  Result<std::unique_ptr<Stream>> accept_stream(Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    // Streams that arrived before the link ended are still handed out, as wait_for looks at the
    // queue first.
    TRY(wait_for(lock, *link_, deadline, [&] { return !link_->incoming.empty(); }));
    const int64_t id = link_->incoming.front();
    link_->incoming.pop_front();
    return std::make_unique<LinkStream>(link_, link_->stream(id));
  }

  void close(uint64_t code, std::string_view reason) override {
    const std::lock_guard lock(link_->core->mutex);
    // The first end stands: a later close changes neither its code nor its reason.
    if (link_->ended || link_->core->closed) {
      return;
    }
    // The caller's view ends now; the close goes out from the network thread.
    link_->ended = CloseInfo{code, std::string(reason.substr(0, max_reason_length)), true};
    link_->core->changed.notify_all();
    boost::asio::post(link_->core->io, [link = link_, code, reason = std::string(reason)] {
      run_guarded("peer close", [&] {
        const std::lock_guard lock(link->core->mutex);
        close_link(*link, code, reason);
      });
    });
  }

  std::optional<CloseInfo> closed() const override {
    const std::lock_guard lock(link_->core->mutex);
    return link_->ended;
  }

  // Empty when the deadline passes with the link still up.
  std::optional<CloseInfo> wait_closed(Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    link_->core->options.clock->wait_until(lock, link_->core->changed, deadline,
                                           [&] { return link_->ended.has_value(); });
    return link_->ended;
  }

  Path path() const override {
    const std::lock_guard lock(link_->core->mutex);
    return link_->core->path_of(link_->route, SteadyClock::now());
  }

  std::string peer_key() const override {
    const std::lock_guard lock(link_->core->mutex);
    return std::string(as_text(link_->proven_key));
  }

 private:
  std::shared_ptr<QuicLink> link_;
};

}  // namespace

// Meant to be called once for a link, since the connection it returns closes the link when
// destroyed.
std::unique_ptr<Connection> connection_of(const std::shared_ptr<QuicLink>& link) {
  return std::make_unique<LinkConnection>(link);
}

}  // namespace corvane::peer
