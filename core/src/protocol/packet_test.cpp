/*
 * Checks GT7 packet encryption against fixed expected bytes, then takes packets through writing,
 * encryption, detection and parsing and expects the original back. The round trip runs over
 * `packet_formats`, so a row added there is tested too. The last test gives the parser bytes
 * without any cipher.
 */
#include "protocol/packet.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"

namespace corvane::protocol {
namespace {

TEST(Cipher, MakesTheKnownKeyStreams) {
  // B and C share a nonce constant, so the same seed gives them the same stream.
  const std::pair<PacketVariant, Bytes> cases[] = {
      {PacketVariant::a, {0xe7, 0x61, 0x21, 0x3d, 0x5e, 0xe1, 0xf3, 0x5e}},
      {PacketVariant::b, {0x66, 0x21, 0x63, 0xf9, 0x35, 0xd8, 0xde, 0xc4}},
      {PacketVariant::tilde, {0xbf, 0x97, 0x61, 0x6f, 0x5e, 0x3e, 0x8a, 0x94}},
      {PacketVariant::c, {0x66, 0x21, 0x63, 0xf9, 0x35, 0xd8, 0xde, 0xc4}}};
  for (const auto& [variant, stream] : cases) {
    const PacketBytes zeros = encrypt({.variant = variant}, 0x12345678);
    EXPECT_EQ(Bytes(zeros.buffer.begin(), zeros.buffer.begin() + 8), stream);
  }
}

TEST(Cipher, FindsTheVariantOfEveryLengthAndRefusesTheRest) {
  for (const PacketFormat& format : packet_formats) {
    const Gt7Packet sent{.variant = format.variant, .rpm = 7000, .car_code = 3311};
    const PacketBytes encrypted = encrypt(write_packet(sent), 99);
    Bytes datagram(encrypted.bytes().begin(), encrypted.bytes().end());
    DecryptedPacket plain;
    for (const bool irregular : {false, true}) {
      // The regular length comes first: the second pass then only appends four bytes to an intact
      // packet.
      datagram.resize(format.size + (irregular ? 4 : 0));
      ASSERT_TRUE(decrypt_and_detect(datagram, plain));
      EXPECT_EQ(plain.irregular_size, irregular);
      EXPECT_EQ(plain.variant, format.variant);
      EXPECT_EQ(testing::must(parse_packet(plain.variant, plain.bytes())), sent);
    }
    // One byte short of A, the smallest variant.
    EXPECT_FALSE(decrypt_and_detect(ByteView(datagram).first(295), plain));
    datagram[64] ^= 1;
    EXPECT_FALSE(decrypt_and_detect(datagram, plain));
  }
  DecryptedPacket plain;
  EXPECT_FALSE(decrypt_and_detect({}, plain));
}

// A damaged recording can hand the parser anything.
TEST(Packet, RefusesShortOrForeignBytes) {
  EXPECT_FALSE(parse_packet(PacketVariant::c, write_packet({.variant = PacketVariant::b}).bytes()));
  // The length is right for A, so the contents must cause the refusal.
  EXPECT_FALSE(parse_packet(PacketVariant::a, Bytes(296)));
}

}  // namespace
}  // namespace corvane::protocol
