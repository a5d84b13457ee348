#include <cstdlib>

#include "base/bytes.h"
#include "peer/datagram.h"
#include "peer/relay.h"

// Every datagram, from a stranger and from a registered sender alike. The relay never answers a
// stranger with more bytes than it sent, and never sends a datagram that would not decode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  using namespace corvane::peer;
  static Relay relay;
  static const KeyPair registered = [] {
    const KeyPair keys = KeyPair::generate();
    const UdpAddress at{0x0a000001, 1000};
    const auto cookie = relay.handle(encode(RelayHello{keys.public_key}), at, Instant{});
    const auto value = std::get<RelayCookie>(*decode_datagram(cookie.at(0).bytes));
    std::ignore = relay.handle(encode(sign_registration(keys, value.cookie)), at, Instant{});
    return keys;
  }();
  const ByteView bytes(data, size);
  const UdpAddress stranger{0x0a000002, 2000};
  for (const Outgoing& answer : relay.handle(bytes, stranger, Instant{})) {
    if (answer.bytes.size() >= size || !decode_datagram(answer.bytes)) {
      std::abort();
    }
  }
  for (const Outgoing& answer : relay.handle(bytes, UdpAddress{0x0a000001, 1000}, Instant{})) {
    if (!decode_datagram(answer.bytes)) {
      std::abort();
    }
  }
  std::ignore = registered;
  return 0;
}
