#pragma once

// Inside the overlay module only: the connection threads' use of Asio and Beast. Each connection
// runs its own I/O context on its own thread, so every wait has a deadline and a peer that stops
// reading or writing costs only its own thread.

#include <optional>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "base/clock.h"
#include "base/descriptor.h"
#include "overlay/admission.h"
#include "overlay/page_socket.h"

namespace corvane::overlay {

namespace asio = boost::asio;
using Tcp = asio::ip::tcp;

// The value of the first field of that name; a request may repeat a field.
inline std::optional<std::string_view> first_field(const RequestHead& request,
                                                   boost::beast::http::field name) {
  const auto found = request.find(name);
  if (found == request.end()) {
    return std::nullopt;
  }
  return std::string_view(found->value());
}

// How long a write to a peer may take before the peer is dropped.
inline constexpr Milliseconds send_patience{5000};

// Makes `socket` the owner of `descriptor`; false when it cannot, and the descriptor is closed.
bool adopt(Tcp::socket& socket, Descriptor descriptor);

// Runs handlers until `done` is set or the deadline passes; false on time-out.
bool run_until(asio::io_context& io, const bool& done, Instant deadline);

// Writes the bytes, then reads what the peer still sends for a moment, so that closing with
// unread bytes does not reset the connection before the peer has read the answer.
void answer_and_close(asio::io_context& io, Tcp::socket& socket, std::string_view bytes);

// Writes the bytes and closes at once, for a peer that has no access and so is owed its answer and
// no more of a connection thread. What it sent after its request's head may reset the connection
// before it reads the answer.
void refuse_and_close(asio::io_context& io, Tcp::socket& socket, std::string_view bytes);

}  // namespace corvane::overlay
