#pragma once

#include <memory>

#include "overlay/admission.h"
#include "overlay/connection_host.h"
#include "overlay/server.h"
#include "overlay/socket_io.h"

namespace corvane::overlay {

// An overlay page's session on the socket whose upgrade request is `request`, once its origin has
// been checked, until the page or the server ends it. Returns with the socket closed.
void websocket_session(asio::io_context& io, Tcp::socket socket, const RequestHead& request,
                       ConnectionHost& host, const std::shared_ptr<Running>& running,
                       const LanAdmission* lan);

}  // namespace corvane::overlay
