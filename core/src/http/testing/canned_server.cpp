/*
 * Serves canned HTTP responses on a loopback port, one connection at a time, on a thread of its
 * own. The constructor binds and listens before that thread starts, so url() works at once and a
 * client can connect before serve() reaches its accept. The destructor shuts the listener down,
 * which makes the accept fail and ends the loop.
 */
#include "http/testing/canned_server.h"

#include <array>
#include <stdexcept>

#include <fmt/core.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/text.h"

namespace corvane::http::testing {
namespace {

// Empty when the client leaves first.
std::string read_head(const Descriptor& client) {
  std::string head;
  std::array<char, 1024> buffer{};
  // The head may come in several pieces. The blank line ends it, so a request is taken to have no
  // body.
  while (!head.ends_with("\r\n\r\n")) {
    const ssize_t count = recv(client.get(), buffer.data(), buffer.size(), 0);
    if (count <= 0) {
      return {};
    }
    head.append(buffer.data(), static_cast<size_t>(count));
  }
  return head;
}

}  // namespace

CannedServer::CannedServer(std::function<std::string(std::string_view)> answer)
    : answer_(std::move(answer)), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  // The port stays 0, so the system picks a free one, which getsockname() then reads back.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* const generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  if (bind(listener_.get(), generic, size) != 0 || listen(listener_.get(), SOMAXCONN) != 0 ||
      getsockname(listener_.get(), generic, &size) != 0) {
    throw std::runtime_error(os_error_text());
  }
  port_ = ntohs(address.sin_port);
  thread_ = Thread("canned-server", [this] { serve(); });
}

CannedServer::~CannedServer() {
  shutdown(listener_.get(), SHUT_RDWR);
}

std::string CannedServer::url(std::string_view path) const {
  return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

void CannedServer::serve() const {
  while (const Descriptor client{accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)}) {
    if (const std::string head = read_head(client); !head.empty()) {
      const std::string bytes = answer_(split_words(head).at(1));
      // Without MSG_NOSIGNAL, a client that has already left would end the whole test program with
      // SIGPIPE.
      send(client.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
  }
}

std::string response(int status, std::string_view body) {
  return fmt::format("HTTP/1.1 {} \r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", status,
                     body.size(), body);
}

std::string redirect_to(std::string_view location) {
  return fmt::format("HTTP/1.1 302 \r\nConnection: close\r\nLocation: {}\r\n\r\n", location);
}

}  // namespace corvane::http::testing
