#include "peer/address.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "peer/datagram.h"

namespace corvane::peer {
namespace {

UdpAddress v6(std::string_view host, uint16_t port) {
  return *parse_host(host, port);
}

PeerAddress sample() {
  PeerAddress address;
  for (size_t i = 0; i < address.key.size(); ++i) {
    address.key[i] = static_cast<uint8_t>(i * 3);
  }
  address.relay = "relay.example:3478";
  address.reachable = {{0xc6336401, 40000}, v6("2001:db8::17", 40000), {0x7f000001, 40000}};
  return address;
}

// Where the fields of sample() lie in its encoded form.
constexpr size_t count_at = 1 + 32 + 1 + 18;
constexpr size_t first_at = count_at + 1;
constexpr size_t second_at = first_at + 7;

TEST(PeerAddress, RoundTripsAndRefusesEveryCutOrPaddedForm) {
  const std::string bytes = encode_address(sample());
  EXPECT_EQ(bytes.size(), 1 + 32 + 1 + 18 + 1 + 7 + 19 + 7);
  EXPECT_EQ(decode_address(bytes), sample());
  for (size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(decode_address(bytes.substr(0, length))) << length;
  }
  EXPECT_FALSE(decode_address(bytes + '\0'));
}

TEST(PeerAddress, RefusesBadFields) {
  const std::string good = encode_address(sample());
  struct Case {
    const char* name;
    std::vector<std::pair<size_t, uint8_t>> changes;
  };
  // The IPv6 entry's first twelve bytes made those of an IPv4-mapped address.
  std::vector<std::pair<size_t, uint8_t>> mapped;
  for (size_t i = 0; i < 12; ++i) {
    mapped.emplace_back(second_at + 1 + i, i < 10 ? 0 : 0xff);
  }
  const Case cases[] = {
      {"version", {{0, 2}}},
      {"relay length past the end", {{33, 120}}},
      {"more addresses than there are", {{count_at, 4}}},
      {"more addresses than allowed", {{count_at, 9}}},
      {"unknown family", {{first_at, 5}}},
      {"IPv4 entry read as IPv6", {{first_at, 6}}},
      {"IPv6 entry read as IPv4", {{second_at, 4}}},
      {"IPv4 written as IPv6", mapped},
      {"port 0", {{first_at + 5, 0}, {first_at + 6, 0}}},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    for (const auto& [at, value] : c.changes) {
      bytes[at] = static_cast<char>(value);
    }
    EXPECT_FALSE(decode_address(bytes)) << c.name;
  }
  PeerAddress none = sample();
  none.relay.clear();
  none.reachable.clear();
  EXPECT_EQ(decode_address(encode_address(none)), none);
}

TEST(PeerAddress, UdpAddressText) {
  const struct {
    std::string_view text;
    std::optional<UdpAddress> address;
    // What to_text() writes, when not the text itself.
    std::string_view written = {};
  } cases[] = {
      {"10.0.0.2:3478", UdpAddress{0x0a000002, 3478}},
      {"[2001:db8::1]:3478", v6("2001:db8::1", 3478)},
      {"[::1]:5", v6("::1", 5)},
      {"[2001:DB8:0:0:0:0:0:1]:7", v6("2001:db8::1", 7), "[2001:db8::1]:7"},
      {"[::ffff:10.0.0.2]:9", UdpAddress{0x0a000002, 9}, "10.0.0.2:9"},
      {"", std::nullopt},
      {"10.0.0.2", std::nullopt},
      {"10.0.0:1", std::nullopt},
      {"10.0.0.256:1", std::nullopt},
      {"10.0.0.2:0", std::nullopt},
      {"10.0.0.2:65536", std::nullopt},
      {"10.0.0.2:1x", std::nullopt},
      {"a.b.c.d:1", std::nullopt},
      {"2001:db8::1:3478", std::nullopt},
      {"[2001:db8::1]", std::nullopt},
      {"[10.0.0.2]:1", std::nullopt},
      {"[2001:db8::g]:1", std::nullopt},
      {"[]:1", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_udp_address(c.text);
    EXPECT_EQ(parsed, c.address) << c.text;
    if (parsed) {
      EXPECT_EQ(to_text(*parsed), c.written.empty() ? c.text : c.written);
    }
  }
}

TEST(PeerAddress, OneHostIsOneIPv4AddressOrOneIPv6Slash64) {
  const UdpAddress host = v6("2001:db8:1:2::5", 1);
  EXPECT_TRUE(host.same_host(v6("2001:db8:1:2:ffff::9", 2)));
  EXPECT_FALSE(host.same_host(v6("2001:db8:1:3::5", 1)));
  EXPECT_TRUE(UdpAddress(0x0a000001, 1).same_host(UdpAddress(0x0a000001, 2)));
  // Mapped into IPv6, all IPv4 addresses share their first 64 bits.
  EXPECT_FALSE(UdpAddress(0x0a000001, 1).same_host(UdpAddress(0x0a000002, 1)));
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
