#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/bytes.h"
#include "protocol/packet_variant.h"

// GT7 scrambles each datagram with Salsa20 under a key that is the same on every console. The nonce
// comes from a seed, sent in the clear at offset 64, and a constant of the variant. There is no
// checksum: only the magic number at the start tells that a datagram was decrypted.
namespace corvane::protocol {

inline constexpr uint32_t packet_magic = 0x47375330;

// One packet's bytes, plain or encrypted, without a heap allocation.
struct PacketBytes {
  PacketVariant variant = PacketVariant::a;
  std::array<uint8_t, max_packet_size> buffer{};

  std::span<uint8_t> bytes() { return {buffer.data(), format_of(variant).size}; }
  ByteView bytes() const { return {buffer.data(), format_of(variant).size}; }
};

struct DecryptedPacket : PacketBytes {
  // The datagram had none of the four known sizes, and was cut to the variant that fitted.
  bool irregular_size = false;
};

// Decrypts a datagram into `packet`, in place: of its buffer, only the bytes of the variant found
// are written. False when the datagram is too short or is not GT7 telemetry.
bool decrypt_and_detect(ByteView datagram, DecryptedPacket& packet);

// The datagram that a console would send for these plain bytes. Any seed will do.
PacketBytes encrypt(PacketBytes plain, uint32_t seed);

}  // namespace corvane::protocol
