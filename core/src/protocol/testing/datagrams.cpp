/*
 * Decrypts first, because parsing needs the variant and the plain bytes which that step fills in;
 * either failure throws.
 */
#include "protocol/testing/datagrams.h"

#include <stdexcept>

#include "protocol/cipher.h"

namespace corvane::protocol::testing {

Gt7Packet decrypted_packet(ByteView datagram) {
  DecryptedPacket plain;
  Gt7Packet packet;
  if (!decrypt_and_detect(datagram, plain) || !read_packet(plain.variant, plain.bytes(), packet)) {
    throw std::runtime_error("not a GT7 datagram");
  }
  return packet;
}

}  // namespace corvane::protocol::testing
