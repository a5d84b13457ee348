#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"
#include "base/wait_clock.h"

// The peer-to-peer link between two Corvane apps: endpoints named by a fresh Ed25519 key, which
// reach each other directly where the networks allow it and through a rendezvous relay where they
// do not. Everything above this header sees one reliable, ordered, encrypted byte stream per
// connection; QUIC, hole punching and the relay stay beneath it.
//
// Every call may block; each has a deadline, and closing the connection or endpoint from another
// thread ends every wait on it at once with an error. A stream may be read on one thread while it
// is written on another.
namespace corvane::peer {

// Why a connection ended. `code` and `reason` are those that the application passed to close();
// a link that timed out or failed carries `by_application` false and a text that says why.
struct CloseInfo {
  uint64_t code = 0;
  std::string reason;
  bool by_application = false;
};

// How a connection's datagrams travel at this moment. A connection always has one: dial() and
// accept() hand it over only once the handshake has brought packets from the peer, so there is no
// connection that is still looking for its first path.
enum class Path { direct, relay };

// One bidirectional stream of a connection.
class Stream {
 public:
  virtual ~Stream() = default;

  // Waits until at least one byte has arrived and copies up to `into.size()` of them; answers 0
  // once the peer has finished its side. Errors: "connection lost", "timed out", or the close
  // reason when the connection was closed ("closed" when it had none).
  virtual Result<size_t> read_some(std::span<std::byte> into, Instant deadline) = 0;
  // Queues all the bytes and waits until the peer's flow control has let them go. Errors as for
  // read_some.
  virtual Result<void> write(std::string_view bytes, Instant deadline) = 0;
  // Bytes queued by write() that the peer has not yet acknowledged.
  virtual size_t unacknowledged_bytes() const = 0;
  // Ends the sending side once the queued bytes are sent.
  virtual void finish() = 0;
};

// Destroying a connection that is still open closes it with code 0 and no reason.
class Connection {
 public:
  virtual ~Connection() = default;

  // The dialling side opens the stream; the accepting side waits for it.
  virtual Result<std::unique_ptr<Stream>> open_stream(Instant deadline) = 0;
  virtual Result<std::unique_ptr<Stream>> accept_stream(Instant deadline) = 0;

  // Sends an application close with this code and reason and ends every wait on the connection.
  // Later calls do nothing.
  virtual void close(uint64_t code, std::string_view reason) = 0;
  // Present once the connection has ended, by either side or by the network.
  virtual std::optional<CloseInfo> closed() const = 0;
  // Blocks until the connection has ended or the deadline has passed.
  virtual std::optional<CloseInfo> wait_closed(Instant deadline) = 0;

  virtual Path path() const = 0;
  // The peer's Ed25519 public key, 32 bytes.
  virtual std::string peer_key() const = 0;
};

struct EndpointOptions {
  // "host:port" of the rendezvous relay, an IPv6 host in brackets; empty means no relay, so only
  // direct addresses are tried.
  std::string relay;
  // Local UDP port; 0 picks a free one.
  uint16_t port = 0;
  // Application protocol name offered and required on every connection.
  std::string alpn;
  // Without any packet from the peer for this long, a connection ends as "connection lost". The
  // endpoints keep it alive with pings at a third of it.
  Milliseconds idle_timeout{10000};
  Milliseconds handshake_timeout{10000};
  // With a relay, how long opening waits for it to tell the public address, so that the address
  // already carries it; registration goes on in the background after that. It is measured on
  // `clock`.
  Milliseconds online_wait{3000};
  // The clock of the deadlines that callers pass. QUIC's own timers, the other time limits above
  // and the relay's registration run on the steady clock whatever this is.
  std::shared_ptr<const WaitClock> clock = steady_wait_clock();
};

// The relay of this build's settings, or of the environment variable CORVANE_RELAY where it is set
// (also to nothing); empty means no relay.
std::string default_relay();

// Whether `address` reads as an endpoint address in the form that Endpoint::address() writes. A
// dial refuses every other text with "invalid address" before it sends anything, so a caller can
// tell an unreadable address from an unreachable one without dialling.
bool readable_address(std::string_view address);

class Endpoint {
 public:
  // Binds a UDP socket, makes a fresh key and, with a relay, registers with it, waiting at most
  // `online_wait` for the relay to answer; registration goes on in the background when it has not.
  static Result<std::unique_ptr<Endpoint>> open(EndpointOptions options);
  virtual ~Endpoint() = default;

  // This endpoint's address in its own serialised form: the key, the relay and the addresses by
  // which it may be reached. Opaque to callers, who carry it in the engineer code.
  virtual std::string address() const = 0;
  // The 32-byte public key, as in the address.
  virtual std::string key() const = 0;

  // Dials the endpoint of `address`. The handshake fails unless the peer proves the key that the
  // address names. Errors: "invalid address", "timed out", "unreachable", "closed".
  virtual Result<std::unique_ptr<Connection>> dial(std::string_view address, Instant deadline) = 0;
  // Waits for the next incoming connection. Error "closed" once the endpoint is closed.
  virtual Result<std::unique_ptr<Connection>> accept(Instant deadline) = 0;

  // Ends every connection and wait; the socket is released before this returns.
  virtual void close() = 0;
};

}  // namespace corvane::peer
