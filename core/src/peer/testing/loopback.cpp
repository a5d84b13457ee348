/*
 * Helpers for tests on one machine: they narrow an endpoint's address to loopback, read a stream
 * to its end, and put a relaying UDP socket, the Cable, between two parties. Giving a Cable's port
 * to loopback_address() makes the peer connect through it, so that a test can cut the traffic.
 */
#include "peer/testing/loopback.h"

#include <array>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/testing/results.h"
#include "peer/address.h"

namespace corvane::peer::testing {

using corvane::testing::must;

std::string loopback_address(const Endpoint& endpoint, std::optional<uint16_t> port) {
  return loopback_address(endpoint.address(), port);
}

std::string loopback_address(std::string_view text, std::optional<uint16_t> port) {
  constexpr uint32_t loopback = 0x7f000001;
  // The text must be a valid address; it is dereferenced unchecked.
  PeerAddress address = *decode_address(text);
  std::erase_if(address.reachable, [](const UdpAddress& a) { return a.v4() != loopback; });
  if (port) {
    // Replaces the whole list, so the given port is the only direct way left.
    address.reachable = {UdpAddress{loopback, *port}};
  }
  return encode_address(address);
}

std::string read_all(Stream& stream, Instant deadline) {
  std::string text;
  std::array<std::byte, 65536> buffer{};
  // Ends at a read of 0 bytes, the end of the stream.
  while (const size_t count = must(stream.read_some(buffer, deadline))) {
    text.append(reinterpret_cast<const char*>(buffer.data()), count);
  }
  return text;
}

Cable::Cable(uint16_t to_port) : to_port_(to_port) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0, so the system picks a free one, which getsockname then reports.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // 50 ms, so that run() looks at the stop flag even when nothing arrives.
  timeval timeout{0, 50000};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  thread_ = Thread("test-cable", [this] { run(); });
}

Cable::~Cable() {
  stop_ = true;
  // Joined before the descriptor is closed, as run() may still be receiving on it.
  thread_.join();
  ::close(fd_);
}

void Cable::run() {
  std::array<uint8_t, 2048> buffer{};
  sockaddr_in client{};
  while (!stop_) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t count = ::recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
    // While cut, datagrams are still taken off the socket and dropped, so none arrive late once
    // the cable is whole again.
    if (count < 0 || cut_) {
      continue;
    }
    sockaddr_in to{};
    // The source port gives the direction: from to_port_ it goes back to the client, from
    // elsewhere on to to_port_. Only the latest client is remembered, so a cable serves one at a
    // time.
    if (ntohs(from.sin_port) == to_port_) {
      to = client;
    } else {
      client = from;
      to = from;
      to.sin_port = htons(to_port_);
    }
    ::sendto(fd_, buffer.data(), static_cast<size_t>(count), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
  }
}

}  // namespace corvane::peer::testing
