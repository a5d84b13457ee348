#include "peer/datagram.h"

#include <algorithm>
#include <string_view>

#include <sodium.h>

#include "base/crypto.h"

namespace corvane::peer {
namespace {

template <size_t N>
bool take_into(ByteReader& reader, std::array<uint8_t, N>& into) {
  const auto bytes = reader.take(N);
  if (!bytes) {
    return false;
  }
  std::copy(bytes->begin(), bytes->end(), into.begin());
  return true;
}

template <size_t N>
void put(Bytes& out, const std::array<uint8_t, N>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The texts keep a signature made for one purpose from being accepted for another.
constexpr std::string_view registration_context = "corvane peer registration";
constexpr std::string_view probe_context = "corvane peer probe";
constexpr std::string_view answer_context = "corvane peer probe answer";

Bytes registration_message(const PublicKey& key, const Cookie& cookie) {
  Bytes message(as_bytes(registration_context).begin(), as_bytes(registration_context).end());
  put(message, key);
  put(message, cookie);
  return message;
}

Bytes probe_message(const Probe& probe) {
  const std::string_view context = probe.answer ? answer_context : probe_context;
  Bytes message(as_bytes(context).begin(), as_bytes(context).end());
  put(message, probe.from);
  put(message, probe.to);
  put(message, probe.nonce);
  return message;
}

Signature sign(const SecretKey& secret, const Bytes& message) {
  Signature signature{};
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secret.data());
  return signature;
}

bool verify(const PublicKey& key, const Signature& signature, const Bytes& message) {
  return crypto_sign_verify_detached(signature.data(), message.data(), message.size(),
                                     key.data()) == 0;
}

std::optional<Datagram> decode_body(uint8_t type, ByteReader& reader) {
  switch (type) {
    case datagram_type::quic:
      return QuicPacket{reader.rest()};
    case datagram_type::relay_hello: {
      RelayHello hello;
      return take_into(reader, hello.key) ? std::optional<Datagram>(hello) : std::nullopt;
    }
    case datagram_type::relay_cookie: {
      RelayCookie cookie;
      return take_into(reader, cookie.cookie) ? std::optional<Datagram>(cookie) : std::nullopt;
    }
    case datagram_type::relay_register: {
      RelayRegister message;
      if (!take_into(reader, message.key) || !take_into(reader, message.cookie) ||
          !take_into(reader, message.signature)) {
        return std::nullopt;
      }
      return message;
    }
    case datagram_type::relay_registered: {
      const auto address = read_udp_address(reader);
      return address ? std::optional<Datagram>(RelayRegistered{*address}) : std::nullopt;
    }
    case datagram_type::relay_forward: {
      RelayForward message;
      if (!take_into(reader, message.target)) {
        return std::nullopt;
      }
      message.inner = reader.rest();
      return message;
    }
    case datagram_type::relay_forwarded: {
      RelayForwarded message;
      if (!take_into(reader, message.sender)) {
        return std::nullopt;
      }
      const auto address = read_udp_address(reader);
      if (!address) {
        return std::nullopt;
      }
      message.sender_address = *address;
      message.inner = reader.rest();
      return message;
    }
    case datagram_type::probe:
    case datagram_type::probe_answer: {
      Probe probe;
      probe.answer = type == datagram_type::probe_answer;
      if (!take_into(reader, probe.from) || !take_into(reader, probe.to) ||
          !take_into(reader, probe.nonce) || !take_into(reader, probe.signature)) {
        return std::nullopt;
      }
      return probe;
    }
    default:
      return std::nullopt;
  }
}

bool has_trailing_bytes(const Datagram& datagram, const ByteReader& reader) {
  const bool open_ended = std::holds_alternative<QuicPacket>(datagram) ||
                          std::holds_alternative<RelayForward>(datagram) ||
                          std::holds_alternative<RelayForwarded>(datagram);
  return !open_ended && !reader.rest().empty();
}

bool has_empty_payload(const Datagram& datagram) {
  if (const auto* quic = std::get_if<QuicPacket>(&datagram)) {
    return quic->packet.empty();
  }
  if (const auto* forward = std::get_if<RelayForward>(&datagram)) {
    return forward->inner.empty();
  }
  if (const auto* forwarded = std::get_if<RelayForwarded>(&datagram)) {
    return forwarded->inner.empty();
  }
  return false;
}

}  // namespace

KeyPair KeyPair::generate() {
  init_sodium();
  KeyPair keys;
  crypto_sign_keypair(keys.public_key.data(), keys.secret_key.data());
  return keys;
}

std::optional<Datagram> decode_datagram(ByteView bytes) {
  if (bytes.empty() || bytes.size() > max_datagram_size) {
    return std::nullopt;
  }
  ByteReader reader(bytes.subspan(1));
  auto datagram = decode_body(bytes[0], reader);
  if (datagram && (has_trailing_bytes(*datagram, reader) || has_empty_payload(*datagram))) {
    return std::nullopt;
  }
  return datagram;
}

Bytes encode(const RelayHello& hello) {
  Bytes out{datagram_type::relay_hello};
  put(out, hello.key);
  return out;
}

Bytes encode(const RelayCookie& cookie) {
  Bytes out{datagram_type::relay_cookie};
  put(out, cookie.cookie);
  return out;
}

Bytes encode(const RelayRegister& message) {
  Bytes out{datagram_type::relay_register};
  put(out, message.key);
  put(out, message.cookie);
  put(out, message.signature);
  return out;
}

Bytes encode(const RelayRegistered& message) {
  Bytes out{datagram_type::relay_registered};
  append_udp_address(out, message.public_address);
  return out;
}

Bytes encode(const RelayForward& message) {
  Bytes out{datagram_type::relay_forward};
  put(out, message.target);
  append(out, message.inner);
  return out;
}

Bytes encode(const RelayForwarded& message) {
  Bytes out{datagram_type::relay_forwarded};
  put(out, message.sender);
  append_udp_address(out, message.sender_address);
  append(out, message.inner);
  return out;
}

Bytes encode(const Probe& probe) {
  Bytes out{probe.answer ? datagram_type::probe_answer : datagram_type::probe};
  put(out, probe.from);
  put(out, probe.to);
  put(out, probe.nonce);
  put(out, probe.signature);
  return out;
}

Bytes encode_quic(ByteView packet) {
  Bytes out;
  out.reserve(packet.size() + 1);
  out.push_back(datagram_type::quic);
  append(out, packet);
  return out;
}

RelayRegister sign_registration(const KeyPair& keys, const Cookie& cookie) {
  RelayRegister message{keys.public_key, cookie, {}};
  message.signature = sign(keys.secret_key, registration_message(keys.public_key, cookie));
  return message;
}

bool registration_signed(const RelayRegister& message) {
  return verify(message.key, message.signature, registration_message(message.key, message.cookie));
}

Probe sign_probe(const KeyPair& keys, const PublicKey& to, const Nonce& nonce, bool answer) {
  Probe probe{answer, keys.public_key, to, nonce, {}};
  probe.signature = sign(keys.secret_key, probe_message(probe));
  return probe;
}

bool probe_signed(const Probe& probe) {
  return verify(probe.from, probe.signature, probe_message(probe));
}

}  // namespace corvane::peer
