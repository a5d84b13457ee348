#include "peer/testing/loopback.h"

#include <array>
#include <thread>

#include "base/testing/results.h"
#include "peer/address.h"

namespace corvane::peer::testing {

using corvane::testing::must;

std::string loopback_address(const Endpoint& endpoint, std::optional<uint16_t> port) {
  constexpr uint32_t loopback = 0x7f000001;
  PeerAddress address = *decode_address(endpoint.address());
  std::erase_if(address.reachable, [](const UdpAddress& a) { return a.ip != loopback; });
  if (port) {
    address.reachable = {UdpAddress{loopback, *port}};
  }
  return encode_address(address);
}

std::string read_all(Stream& stream, Instant deadline) {
  std::string text;
  std::array<std::byte, 65536> buffer{};
  while (const size_t count = must(stream.read_some(buffer, deadline))) {
    text.append(reinterpret_cast<const char*>(buffer.data()), count);
  }
  return text;
}

bool eventually(const std::function<bool()>& condition, Milliseconds within) {
  const Instant deadline = in(within);
  while (!condition()) {
    if (SteadyClock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(Milliseconds(10));
  }
  return true;
}

}  // namespace corvane::peer::testing
