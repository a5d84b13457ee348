#include "overlay/connection.h"

#include <thread>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "base/scope_exit.h"
#include "base/text.h"
#include "base/thread.h"
#include "overlay/response.h"
#include "overlay/socket_io.h"
#include "overlay/websocket_session.h"

namespace corvane::overlay {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;

constexpr Milliseconds accept_pause{100};
// How often a connection that waits for its head looks at the server's clock.
constexpr Milliseconds head_look{50};
constexpr size_t head_limit = 16384;

bool is_loopback(const sockaddr_in& peer) {
  return (ntohl(peer.sin_addr.s_addr) >> 24) == 127;
}

bool is_utf8_head(const RequestHead& request) {
  if (!is_valid_utf8(request.target())) {
    return false;
  }
  for (const auto& field : request) {
    if (!is_valid_utf8(field.name_string()) || !is_valid_utf8(field.value())) {
      return false;
    }
  }
  return true;
}

// Nothing when the peer sends no whole head before the server's clock reaches the deadline,
// closes early, or sends what is no head.
std::optional<RequestHead> read_head(asio::io_context& io, Tcp::socket& socket,
                                     beast::flat_buffer& buffer, const ConnectionHost& host,
                                     Instant deadline) {
  http::request_parser<http::empty_body> parser;
  parser.header_limit(head_limit);
  bool read = false;
  beast::error_code read_error;
  http::async_read_header(socket, buffer, parser, [&](beast::error_code error, size_t) {
    read_error = error;
    read = true;
  });
  for (Instant now = host.now(); !read && now < deadline; now = host.now()) {
    const auto wait = std::min<SteadyClock::duration>(deadline - now, head_look);
    std::ignore = run_until(io, read, SteadyClock::now() + wait);
  }
  if (!read || read_error) {
    return std::nullopt;
  }
  return parser.release();
}

struct Answer {
  std::string_view status;
  // Owned: the asset that it comes from is gone once the answer is made.
  std::string content_type;
  std::string body;
};

Answer plain(std::string_view status, std::string_view body) {
  return {status, "text/plain", std::string(body)};
}

Answer find_asset(const ConnectionHost& host, std::string_view target) {
  const auto path = asset_path(target);
  if (!path) {
    return plain("404 Not Found", "not found");
  }
  auto asset = host.assets()(*path);
  if (!asset) {
    return plain("404 Not Found", "not found");
  }
  return {"200 OK", std::move(asset->content_type), std::move(asset->bytes)};
}

std::string answer_bytes(const Answer& answer, bool head_only, uint16_t port,
                         const LanAdmission* lan) {
  std::string bytes =
      response_head(answer.status, answer.content_type, answer.body.size(), port, lan);
  if (!head_only) {
    bytes += answer.body;
  }
  return bytes;
}

void respond(asio::io_context& io, Tcp::socket& socket, const Answer& answer, bool head_only,
             uint16_t port, const LanAdmission* lan) {
  answer_and_close(io, socket, answer_bytes(answer, head_only, port, lan));
}

}  // namespace

void accept_loop(std::shared_ptr<ConnectionHost> host, Descriptor listener,
                 std::shared_ptr<Running> running) {
  const auto half_open = std::make_shared<HalfOpenConnections>();
  while (!running->stop) {
    // Full: a connection that ends makes room at once; the stop flag is looked at as often.
    if (!host->wait_for_room(max_connections + local_connections, accept_pause)) {
      continue;
    }
    pollfd ready{.fd = listener.get(), .events = POLLIN};
    if (poll(&ready, 1, static_cast<int>(accept_pause.count())) <= 0) {
      continue;
    }
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    Descriptor socket(
        accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC));
    if (!socket) {
      std::this_thread::sleep_for(accept_pause);
      continue;
    }
    const bool local = is_loopback(peer);
    const size_t room = local ? max_connections + local_connections : max_connections;
    auto waiting = half_open->enter(peer.sin_addr.s_addr);
    if (!waiting || !host->connection_began(local, room)) {
      continue;
    }
    // Detached: a connection ends only by its own deadlines (the head's patience on the server's
    // clock, then seconds for a write and its drain), so a join would hold up whoever stops the
    // server for that long. Each holds the host, and so the server, to its end: the last one may
    // be what destroys the server, which therefore cannot join them.
    try {
      std::thread([host, running, socket = std::move(socket), local,
                   head_deadline = host->now() + head_patience,
                   waiting = std::move(*waiting)]() mutable {
        name_this_thread("gt7-overlay-conn");
        const ScopeExit leave([&] { host->connection_ended(local); });
        run_guarded("gt7-overlay-conn", [&] {
          handle_connection(host, running, std::move(socket), local, head_deadline,
                            std::move(waiting));
        });
      }).detach();
    } catch (const std::system_error&) {
      host->connection_ended(local);
    }
  }
}

void handle_connection(const std::shared_ptr<ConnectionHost>& host,
                       const std::shared_ptr<Running>& running, Descriptor socket,
                       bool loopback_peer, Instant head_deadline,
                       HalfOpenConnections::Place waiting) {
  asio::io_context io(1);
  Tcp::socket stream(io);
  if (!adopt(stream, std::move(socket))) {
    return;
  }
  beast::flat_buffer buffer(head_limit);
  const auto request = read_head(io, stream, buffer, *host, head_deadline);
  waiting.give_back();
  if (!request || !is_utf8_head(*request)) {
    return;
  }
  const uint16_t port = running->port;
  const bool head_only = request->method_string() == "HEAD";
  const auto admitted = admit({.target = request->target(),
                               .host = first_field(*request, http::field::host),
                               .cookie = first_field(*request, http::field::cookie),
                               .has_fields = request->begin() != request->end()},
                              loopback_peer, port, running->lan_key);
  if (!admitted) {
    return refuse_and_close(
        io, stream, answer_bytes(plain("403 Forbidden", "forbidden"), head_only, port, nullptr));
  }
  const LanAdmission* const lan = admitted->lan ? &*admitted->lan : nullptr;
  const auto upgrade = first_field(*request, http::field::upgrade);
  if (upgrade && equal_ignoring_ascii_case(*upgrade, "websocket")) {
    if (strip_query(request->target()) != "/ws") {
      return respond(io, stream, plain("404 Not Found", "not found"), head_only, port, lan);
    }
    return websocket_session(io, std::move(stream), *request, *host, running, lan);
  }
  const std::string_view method = request->method_string();
  if (method != "GET" && method != "HEAD") {
    return respond(io, stream, plain("405 Method Not Allowed", "method not allowed"), head_only,
                   port, lan);
  }
  respond(io, stream, find_asset(*host, request->target()), head_only, port, lan);
}

}  // namespace corvane::overlay
