#include "peer/relay_server.h"

#include <array>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace corvane::peer {
namespace {

// How often the serving thread looks whether it should stop.
constexpr int poll_ms = 100;

}  // namespace

Result<std::unique_ptr<RelayServer>> RelayServer::open(const std::string& host, uint16_t port,
                                                       RelayLimits limits) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    return fail("the relay's host must be an IPv4 address: {}", host);
  }
  Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket || ::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return fail("cannot open UDP port {}: {}", port, os_error_text());
  }
  socklen_t length = sizeof address;
  ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length);
  return std::unique_ptr<RelayServer>(
      new RelayServer(std::move(socket), host, ntohs(address.sin_port), limits));
}

RelayServer::RelayServer(Descriptor socket, std::string host, uint16_t port, RelayLimits limits)
    : socket_(std::move(socket)), host_(std::move(host)), port_(port), relay_(limits) {
  thread_ = Thread("peer-relay", [this] { serve(); });
}

RelayServer::~RelayServer() {
  stop_ = true;
  thread_.join();
}

std::string RelayServer::address() const {
  return fmt::format("{}:{}", host_ == "0.0.0.0" ? "127.0.0.1" : host_, port_);
}

void RelayServer::serve() {
  std::array<uint8_t, max_datagram_size + 1> buffer{};
  while (!stop_) {
    pollfd wait{socket_.get(), POLLIN, 0};
    if (::poll(&wait, 1, poll_ms) <= 0) {
      continue;
    }
    for (;;) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t count = ::recvfrom(socket_.get(), buffer.data(), buffer.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &length);
      if (count < 0) {
        break;
      }
      const UdpAddress source{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
      const auto answers = relay_.handle(ByteView(buffer.data(), static_cast<size_t>(count)),
                                         source, SteadyClock::now());
      for (const Outgoing& answer : answers) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(answer.to.ip);
        to.sin_port = htons(answer.to.port);
        std::ignore = ::sendto(socket_.get(), answer.bytes.data(), answer.bytes.size(),
                               MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
      }
    }
  }
}

}  // namespace corvane::peer
