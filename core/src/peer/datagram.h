#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "base/bytes.h"
#include "peer/address.h"

// The datagrams that share an endpoint's UDP socket. QUIC cannot be told from the others by its
// first byte (its fixed bit may be cleared), so every datagram starts with a type byte of ours.
// The relay and the endpoints read this one header; both treat every datagram as hostile.
namespace corvane::peer {

namespace datagram_type {
inline constexpr uint8_t quic = 0x01;
// endpoint -> relay: asks for a cookie bound to the sender's address.
inline constexpr uint8_t relay_hello = 0x10;
inline constexpr uint8_t relay_cookie = 0x11;
// endpoint -> relay: the key, the cookie and a signature of both by the key.
inline constexpr uint8_t relay_register = 0x12;
// relay -> endpoint: the endpoint's address as the relay sees it.
inline constexpr uint8_t relay_registered = 0x13;
inline constexpr uint8_t relay_forward = 0x14;
inline constexpr uint8_t relay_forwarded = 0x15;
// endpoint -> endpoint, straight: signed by the sender, answered with the same nonce.
inline constexpr uint8_t probe = 0x20;
inline constexpr uint8_t probe_answer = 0x21;
}  // namespace datagram_type

using Cookie = std::array<uint8_t, 16>;
using Nonce = std::array<uint8_t, 16>;
using Signature = std::array<uint8_t, 64>;
// libsodium's form: the seed followed by the public key.
using SecretKey = std::array<uint8_t, 64>;

// A fresh Ed25519 key pair.
struct KeyPair {
  PublicKey public_key{};
  SecretKey secret_key{};
  static KeyPair generate();
};

// Larger datagrams are dropped unread by endpoints and relay alike.
inline constexpr size_t max_datagram_size = 1500;

struct RelayHello {
  PublicKey key{};
};
struct RelayCookie {
  Cookie cookie{};
};
struct RelayRegister {
  PublicKey key{};
  Cookie cookie{};
  Signature signature{};
};
struct RelayRegistered {
  UdpAddress public_address;
};
// `inner` points into the decoded datagram and is never empty.
struct RelayForward {
  PublicKey target{};
  ByteView inner;
};
struct RelayForwarded {
  PublicKey sender{};
  UdpAddress sender_address;
  ByteView inner;
};
struct Probe {
  bool answer = false;
  PublicKey from{};
  PublicKey to{};
  Nonce nonce{};
  Signature signature{};
};
// Never empty.
struct QuicPacket {
  ByteView packet;
};

using Datagram = std::variant<QuicPacket, RelayHello, RelayCookie, RelayRegister, RelayRegistered,
                              RelayForward, RelayForwarded, Probe>;

// Nothing for an unknown type, a wrong length, an empty payload or a datagram over the limit.
// Signatures are not checked here.
std::optional<Datagram> decode_datagram(ByteView bytes);

Bytes encode(const RelayHello& hello);
Bytes encode(const RelayCookie& cookie);
Bytes encode(const RelayRegister& message);
Bytes encode(const RelayRegistered& message);
Bytes encode(const RelayForward& message);
Bytes encode(const RelayForwarded& message);
Bytes encode(const Probe& probe);
Bytes encode_quic(ByteView packet);

RelayRegister sign_registration(const KeyPair& keys, const Cookie& cookie);
bool registration_signed(const RelayRegister& message);
Probe sign_probe(const KeyPair& keys, const PublicKey& to, const Nonce& nonce, bool answer);
bool probe_signed(const Probe& probe);

}  // namespace corvane::peer
