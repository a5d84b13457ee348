/*
 * Encrypts and decrypts packets with one shared routine, since XOR with the same Salsa20 key
 * stream undoes itself. Decrypting tries the variants that the datagram's size allows until the
 * magic number appears.
 */
#include "protocol/cipher.h"

#include <algorithm>
#include <bit>
#include <ranges>

#include <sodium.h>

#include "protocol/wire.h"

namespace corvane::protocol {
namespace {

constexpr Field<uint32_t> magic_field{0};
constexpr Field<uint32_t> seed_field{64};

void apply_key_stream(ByteView input, uint32_t seed, PacketBytes& output) {
  static constexpr unsigned char key[] = "Simulator Interface Packet GT7 v";
  // Leaves out the literal's terminating zero.
  static_assert(sizeof(key) - 1 == crypto_stream_salsa20_KEYBYTES);
  // Picks the fastest implementation for this processor; the portable one serves if it fails.
  [[maybe_unused]] static const int initialised = sodium_init();

  const PacketFormat& format = format_of(output.variant);
  // On a little-endian machine, seed 0x11223344 with a constant of 0x0000FFFF gives the words
  // 0x1122CCBB and 0x11223344, so the nonce is BB CC 22 11 44 33 22 11.
  const auto nonce = std::bit_cast<std::array<unsigned char, crypto_stream_salsa20_NONCEBYTES>>(
      std::array{seed ^ format.nonce_constant, seed});
  crypto_stream_salsa20_xor(output.buffer.data(), input.data(), format.size, nonce.data(), key);
}

}  // namespace

bool decrypt_and_detect(ByteView datagram, DecryptedPacket& packet) {
  const uint32_t seed = WireReader(datagram)[seed_field];
  packet.irregular_size = std::ranges::find(packet_formats, datagram.size(), &PacketFormat::size) ==
                          packet_formats.end();

  // A later game version may lengthen a packet: take the richest variant that fits and decrypts.
  for (const PacketFormat& format : packet_formats | std::views::reverse) {
    if (packet.irregular_size ? format.size > datagram.size() : format.size != datagram.size()) {
      continue;
    }
    packet.variant = format.variant;
    // Every try starts from the datagram again, so it must not share memory with the packet's
    // buffer.
    apply_key_stream(datagram, seed, packet);
    if (WireReader(packet.bytes())[magic_field] == packet_magic) {
      return true;
    }
  }
  return false;
}

PacketBytes encrypt(PacketBytes plain, uint32_t seed) {
  apply_key_stream(plain.bytes(), seed, plain);
  // Must follow the encryption, which scrambles these four bytes too. Whatever the plain packet
  // held there is lost.
  WireWriter(plain.bytes()).set(seed_field, seed);
  return plain;
}

}  // namespace corvane::protocol
