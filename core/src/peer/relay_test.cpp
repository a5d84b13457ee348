/*
 * Drives a Relay directly, without sockets: each test encodes datagrams, passes them to handle()
 * with a chosen source address and time, and decodes what comes back. Time is a plain argument, so
 * expiry, cookie age and byte budgets are tested by adding to `now` instead of waiting. Most tests
 * first register endpoints with register_with(), which plays the client's side of the hello and
 * cookie exchange.
 */
#include "peer/relay.h"

#include <gtest/gtest.h>

#include "peer/datagram.h"

namespace corvane::peer {
namespace {

using namespace std::chrono_literals;

const UdpAddress alice_at{0x0a000001, 4000};
const UdpAddress bob_at{0x0a000002, 5000};
const UdpAddress mallory_at{0x0a000003, 6000};

struct Registered {
  KeyPair keys = KeyPair::generate();
  UdpAddress at;
};

// Runs the two-step registration and answers the address that the relay reported.
std::optional<UdpAddress> register_with(Relay& relay, const KeyPair& keys, const UdpAddress& at,
                                        Instant now) {
  // Both steps use the same address and time, as the cookie is bound to the address and ages with
  // the time.
  const auto cookie = relay.handle(encode(RelayHello{keys.public_key}), at, now);
  if (cookie.size() != 1) {
    return std::nullopt;
  }
  const auto message = decode_datagram(cookie[0].bytes);
  const auto& value = std::get<RelayCookie>(*message);
  const auto answer = relay.handle(encode(sign_registration(keys, value.cookie)), at, now);
  // A refused registration gets no answer at all, which shows here as nullopt.
  if (answer.size() != 1) {
    return std::nullopt;
  }
  return std::get<RelayRegistered>(*decode_datagram(answer[0].bytes)).public_address;
}

Bytes forward(const PublicKey& to, std::string_view inner) {
  return encode(RelayForward{to, as_bytes(inner)});
}

TEST(Relay, TellsARegisteredEndpointItsAddressAndForwardsByKeyWithTheSendersAddress) {
  Relay relay;
  const Instant now = SteadyClock::now();
  const Registered alice{KeyPair::generate(), alice_at};
  const Registered bob{KeyPair::generate(), bob_at};
  EXPECT_EQ(register_with(relay, alice.keys, alice.at, now), alice_at);
  EXPECT_EQ(register_with(relay, bob.keys, bob.at, now), bob_at);

  // The sender is recognised by alice_at; the datagram itself names only the target.
  const auto out = relay.handle(forward(bob.keys.public_key, "\x01quic"), alice_at, now);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].to, bob_at);
  const auto forwarded = std::get<RelayForwarded>(*decode_datagram(out[0].bytes));
  EXPECT_EQ(forwarded.sender, alice.keys.public_key);
  EXPECT_EQ(forwarded.sender_address, alice_at);
  EXPECT_EQ(as_text(forwarded.inner), "\x01quic");
}

TEST(Relay, RefusesRegistrationsThatAreNotBoundToTheSenderOrNotSignedByTheKey) {
  Relay relay;
  const Instant now = SteadyClock::now();
  const KeyPair alice = KeyPair::generate();
  const KeyPair other = KeyPair::generate();
  // Fetches a real cookie for a key and address; at(0) throws if the relay stayed silent.
  const auto cookie_of = [&](const KeyPair& keys, const UdpAddress& at) {
    const auto out = relay.handle(encode(RelayHello{keys.public_key}), at, now);
    return std::get<RelayCookie>(*decode_datagram(out.at(0).bytes)).cookie;
  };
  struct Case {
    const char* name;
    RelayRegister message;
    UdpAddress from;
  };
  // The cookie stays valid here, so only the signature check can refuse this one.
  RelayRegister forged = sign_registration(alice, cookie_of(alice, alice_at));
  forged.signature[5] ^= 1;
  // The cookie belongs to alice's key and address, but `other` signs. Putting alice's key in
  // afterwards leaves the signature as the one thing that does not fit.
  RelayRegister borrowed = sign_registration(other, cookie_of(alice, alice_at));
  borrowed.key = alice.public_key;
  const Case cases[] = {
      // A cookie fetched at one address, spent at another: the sender cannot receive there.
      {"moved", sign_registration(alice, cookie_of(alice, alice_at)), mallory_at},
      {"made up", sign_registration(alice, Cookie{}), alice_at},
      {"another key's cookie", sign_registration(alice, cookie_of(other, alice_at)), alice_at},
      {"bad signature", forged, alice_at},
      {"signed by another key", borrowed, alice_at},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(relay.handle(encode(c.message), c.from, now).empty());
  }
  // The refused attempts left no entry behind either.
  EXPECT_EQ(relay.endpoint_count(), 0u);
  // A cookie two periods old no longer counts.
  const Cookie old = cookie_of(alice, alice_at);
  // 61 s is more than two periods of 30 s, so wherever in its period the cookie was made, the
  // relay is now at least two periods on and accepts only the current and the previous one.
  EXPECT_TRUE(relay.handle(encode(sign_registration(alice, old)), alice_at, now + 61s).empty());
}

TEST(Relay, NeverAnswersAStrangerWithMoreThanItSentAndForwardsNothingForIt) {
  Relay relay;
  const Instant now = SteadyClock::now();
  const KeyPair bob = KeyPair::generate();
  ASSERT_TRUE(register_with(relay, bob, bob_at, now));
  const Bytes hello = encode(RelayHello{KeyPair::generate().public_key});
  const auto answers = relay.handle(hello, mallory_at, now);
  ASSERT_EQ(answers.size(), 1u);
  // A smaller reply means that a forged source address cannot use the relay to amplify traffic
  // towards someone else.
  EXPECT_LT(answers[0].bytes.size(), hello.size());
  // Forwarding asks for a registration of the sender, and to a key that is registered.
  EXPECT_TRUE(relay.handle(forward(bob.public_key, "\x01x"), mallory_at, now).empty());
  // Here bob is registered but the target is not; the next line has bob forward to himself, which
  // is refused too.
  EXPECT_TRUE(relay.handle(forward(KeyPair::generate().public_key, "\x01x"), bob_at, now).empty());
  EXPECT_TRUE(relay.handle(forward(bob.public_key, "\x01x"), bob_at, now).empty());
}

TEST(Relay, ForgetsSilentEndpointsAndBoundsItsTable) {
  RelayLimits limits;
  limits.max_endpoints = 3;
  Relay relay(limits);
  const Instant now = SteadyClock::now();
  std::vector<KeyPair> keys;
  // Each key has a host of its own, so the fourth is refused by the table's size and not by the
  // limit per host.
  for (uint32_t i = 0; i < 4; ++i) {
    keys.push_back(KeyPair::generate());
    const bool room = i < 3;
    EXPECT_EQ(register_with(relay, keys[i], UdpAddress{0x0a000010 + i, 7000}, now).has_value(),
              room);
  }
  EXPECT_EQ(relay.endpoint_count(), 3u);
  // A refresh keeps the first; the others lapse.
  const Instant later = now + limits.expiry - 1s;
  // At 44 s nothing has passed the 45 s expiry yet, and the first key is seen anew.
  ASSERT_TRUE(register_with(relay, keys[0], UdpAddress{0x0a000010, 7000}, later));
  // At 47 s the second and third keys have been silent for longer than 45 s and the first for only
  // 3 s. The sweep drops the two, which makes room for the fourth key and leaves two endpoints.
  EXPECT_TRUE(
      register_with(relay, keys[3], UdpAddress{0x0a000013, 7000}, now + limits.expiry + 2s));
  EXPECT_EQ(relay.endpoint_count(), 2u);
}

TEST(Relay, OneHostCannotFillTheTable) {
  RelayLimits limits;
  limits.max_endpoints_per_host = 2;
  Relay relay(limits);
  const Instant now = SteadyClock::now();
  const auto v6 = [](std::string_view host, uint16_t port) { return *parse_host(host, port); };
  const struct {
    UdpAddress from;
    bool registered;
  } cases[] = {
      {{0x0a000001, 1}, true},
      {{0x0a000001, 2}, true},
      {{0x0a000001, 3}, false},
      {{0x0a000002, 1}, true},
      // An IPv6 host has a /64 of addresses to come from.
      {v6("2001:db8:0:1::1", 1), true},
      {v6("2001:db8:0:1::2", 1), true},
      {v6("2001:db8:0:1:ffff::3", 1), false},
      {v6("2001:db8:0:2::1", 1), true},
  };
  for (const auto& c : cases) {
    // A fresh key each time keeps a case from passing as a refresh. The cases build on each other:
    // the third is refused because the first two already hold their host's two places.
    EXPECT_EQ(register_with(relay, KeyPair::generate(), c.from, now).has_value(), c.registered)
        << to_text(c.from);
  }
}

TEST(Relay, LimitsTheBytesForwardedForOneSender) {
  RelayLimits limits;
  limits.bytes_per_second = 10000;
  limits.burst_bytes = 5000;
  Relay relay(limits);
  const Instant now = SteadyClock::now();
  const KeyPair alice = KeyPair::generate();
  const KeyPair bob = KeyPair::generate();
  ASSERT_TRUE(register_with(relay, alice, alice_at, now));
  ASSERT_TRUE(register_with(relay, bob, bob_at, now));
  // 1000 bytes in all, the size that the budget is charged, so the burst of 5000 covers exactly
  // five.
  const std::string packet = "\x01" + std::string(999, 'q');
  size_t passed = 0;
  for (int i = 0; i < 10; ++i) {
    // Adds 1 for a forwarded datagram and 0 for a dropped one. The clock stands still, so nothing
    // refills between the sends.
    passed += relay.handle(forward(bob.public_key, packet), alice_at, now).size();
  }
  EXPECT_EQ(passed, 5u);
  // A tenth of a second later a thousand bytes more may pass.
  EXPECT_EQ(relay.handle(forward(bob.public_key, packet), alice_at, now + 100ms).size(), 1u);
  // The refill of 0.1 s times 10000 bytes per second went to the line above, and no time has
  // passed since.
  EXPECT_EQ(relay.handle(forward(bob.public_key, packet), alice_at, now + 100ms).size(), 0u);
}

}  // namespace
}  // namespace corvane::peer
