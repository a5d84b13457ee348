#pragma once

#include <memory>

#include "base/descriptor.h"
#include "overlay/connection_host.h"
#include "overlay/half_open.h"
#include "overlay/server.h"

namespace corvane::overlay {

// Connections of the home network whose thread runs at once. The port faces the home network
// before any key is checked, so each has only a short while to send its request.
inline constexpr size_t max_connections = 128;
// Connection threads that only peers on this computer may have, beyond those: a stranger who holds
// every thread that the home network may still leaves the streaming software's page room to load.
inline constexpr size_t local_connections = 32;

// The body of the thread "gt7-overlay": takes connections from the non-blocking listener until
// the stop flag, then closes the listener, and the caller marks the start finished.
void accept_loop(std::shared_ptr<ConnectionHost> host, Descriptor listener,
                 std::shared_ptr<Running> running);

// A head that has not arrived whole this long after the accept, by the server's clock, and the
// connection is closed without an answer. A browser sends it at once; a client that does not holds
// its own thread for no longer, and holds up nobody else's.
inline constexpr Milliseconds head_patience{2000};

// The body of one thread "gt7-overlay-conn": one request, answered, or a page's whole session.
// `waiting` is the connection's place among its address's half-open ones, given back once the
// head has come.
void handle_connection(const std::shared_ptr<ConnectionHost>& host,
                       const std::shared_ptr<Running>& running, Descriptor socket,
                       bool loopback_peer, Instant head_deadline,
                       HalfOpenConnections::Place waiting);

}  // namespace corvane::overlay
