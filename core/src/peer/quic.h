#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/result.h"
#include "peer/core.h"
#include "peer/peer.h"

// One QUIC connection over ngtcp2 and GnuTLS, with mutual Ed25519 raw public keys, as the endpoint
// sees it. Every call into ngtcp2 and GnuTLS is in the files that share quic_link.h. Unless a
// function says otherwise it runs on the network thread with the core's lock held.
namespace corvane::peer {

// The TLS credentials of an endpoint's key.
Result<std::shared_ptr<TlsIdentity>> make_tls_identity(const KeyPair& keys);

struct PacketIds {
  std::string destination;
  bool long_header = false;
};
// Nothing for a datagram that is no QUIC packet of a version we speak.
std::optional<PacketIds> read_packet_ids(ByteView packet);

// Starts a connection to the peer whose key the route names; the handshake fails unless the peer
// proves that key.
Result<std::shared_ptr<QuicLink>> start_client(const std::shared_ptr<Core>& core, Route route);
// Takes a first packet of a stranger; nothing when it is not a connection attempt.
std::shared_ptr<QuicLink> start_server(const std::shared_ptr<Core>& core, ByteView packet,
                                       Route route);

// A packet for the link.
void receive(QuicLink& link, ByteView packet, Instant now);
// Writes whatever the link has to send and re-arms its timer.
void flush(QuicLink& link);
// Ends the link with an application close, as the endpoint does when it closes.
void close_link(QuicLink& link, uint64_t code, std::string_view reason);
// Stops the link's timers, so that the closing endpoint's queue lets go of it.
void release(QuicLink& link);
Route& route_of(QuicLink& link);
bool link_ended(const QuicLink& link);

// The caller's view of a link. Any thread.
std::unique_ptr<Connection> connection_of(const std::shared_ptr<QuicLink>& link);
// While the dial waits: established, ended (with the reason), or neither yet. Lock held.
bool link_established(const QuicLink& link);
std::optional<CloseInfo> link_end(const QuicLink& link);

}  // namespace corvane::peer
