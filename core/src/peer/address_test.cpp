#include "peer/address.h"

#include <gtest/gtest.h>

#include "peer/datagram.h"

namespace corvane::peer {
namespace {

PeerAddress sample() {
  PeerAddress address;
  for (size_t i = 0; i < address.key.size(); ++i) {
    address.key[i] = static_cast<uint8_t>(i * 3);
  }
  address.relay = "relay.example:3478";
  address.reachable = {{0xc6336401, 40000}, {0x7f000001, 40000}};
  return address;
}

TEST(PeerAddress, RoundTripsAndRefusesEveryCutOrPaddedForm) {
  const std::string bytes = encode_address(sample());
  EXPECT_EQ(bytes.size(), 1 + 32 + 1 + 18 + 1 + 2 * 7);
  EXPECT_EQ(decode_address(bytes), sample());
  for (size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(decode_address(bytes.substr(0, length))) << length;
  }
  EXPECT_FALSE(decode_address(bytes + '\0'));
}

TEST(PeerAddress, RefusesBadFields) {
  const std::string good = encode_address(sample());
  const size_t count_at = 1 + 32 + 1 + 18;
  struct Case {
    const char* name;
    size_t at;
    char value;
  };
  const Case cases[] = {
      {"version", 0, 2},
      {"relay length past the end", 33, 120},
      {"more addresses than there are", count_at, 3},
      {"more addresses than allowed", count_at, 9},
      {"IPv6 family", count_at + 1, 6},
      {"port 0", count_at + 6, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    bytes[c.at] = c.value;
    if (c.at == count_at + 6) {
      bytes[c.at + 1] = 0;
    }
    EXPECT_FALSE(decode_address(bytes)) << c.name;
  }
  PeerAddress none = sample();
  none.relay.clear();
  none.reachable.clear();
  EXPECT_EQ(decode_address(encode_address(none)), none);
}

TEST(PeerAddress, UdpAddressText) {
  EXPECT_EQ(parse_udp_address("10.0.0.2:3478"), (UdpAddress{0x0a000002, 3478}));
  EXPECT_EQ(to_text(UdpAddress{0x0a000002, 3478}), "10.0.0.2:3478");
  for (const char* bad : {"", "10.0.0.2", "10.0.0:1", "10.0.0.256:1", "10.0.0.2:0",
                          "10.0.0.2:65536", "10.0.0.2:1x", "a.b.c.d:1"}) {
    EXPECT_FALSE(parse_udp_address(bad)) << bad;
  }
}

TEST(PeerDatagram, DecodesOnlyWholeDatagramsOfKnownTypes) {
  const KeyPair keys = KeyPair::generate();
  const Bytes probe = encode(sign_probe(keys, keys.public_key, Nonce{}, false));
  const Bytes hello = encode(RelayHello{keys.public_key});
  const Bytes forwarded = encode(RelayForwarded{keys.public_key, {1, 2}, as_bytes("\x01q")});
  struct Case {
    const char* name;
    Bytes bytes;
    bool decodes;
  };
  const auto cut = [](Bytes bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
  };
  const auto padded = [](Bytes bytes) {
    bytes.push_back(0);
    return bytes;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"unknown type", {0x7f, 1, 2}, false},
      {"QUIC without a packet", {datagram_type::quic}, false},
      {"QUIC", {datagram_type::quic, 0x40}, true},
      {"probe", probe, true},
      {"probe cut", cut(probe, 1), false},
      {"probe padded", padded(probe), false},
      {"hello padded", padded(hello), false},
      {"forwarded", forwarded, true},
      {"forwarded without a packet", cut(forwarded, 2), false},
      {"oversized", Bytes(max_datagram_size + 1, datagram_type::quic), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_datagram(c.bytes).has_value(), c.decodes) << c.name;
  }
}

TEST(PeerDatagram, SignaturesBindTheirPurposeAndFields) {
  const KeyPair keys = KeyPair::generate();
  const KeyPair peer = KeyPair::generate();
  const Probe probe = sign_probe(keys, peer.public_key, Nonce{1, 2, 3}, false);
  EXPECT_TRUE(probe_signed(probe));
  Probe as_answer = probe;
  as_answer.answer = true;
  Probe other_nonce = probe;
  other_nonce.nonce[0] ^= 1;
  Probe redirected = probe;
  redirected.to = keys.public_key;
  for (const Probe& altered : {as_answer, other_nonce, redirected}) {
    EXPECT_FALSE(probe_signed(altered));
  }
  RelayRegister message = sign_registration(keys, Cookie{9});
  EXPECT_TRUE(registration_signed(message));
  message.cookie[0] ^= 1;
  EXPECT_FALSE(registration_signed(message));
}

}  // namespace
}  // namespace corvane::peer
