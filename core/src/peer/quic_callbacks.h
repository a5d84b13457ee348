#pragma once

#include <ngtcp2/ngtcp2.h>

// What ngtcp2 calls back while it reads and writes a link's packets: new connection ids, the end
// of the handshake, and the streams' data, acknowledgements and ends. Each finds its link in the
// user data and runs on the network thread with the core's lock held.
namespace corvane::peer {

ngtcp2_callbacks link_callbacks(bool server);

}  // namespace corvane::peer
