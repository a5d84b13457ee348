/*
 * Wraps libsodium's start-up, random bytes, SHA-256 and constant-time comparison.
 */
#include "base/crypto.h"

#include <stdexcept>

#include <sodium.h>

namespace corvane {

void init_sodium() {
  // The static keeps the first outcome: after a failure, each later call throws too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) {
    throw std::runtime_error("libsodium could not be initialised");
  }
}

void fill_random(std::span<uint8_t> bytes) {
  init_sodium();
  randombytes_buf(bytes.data(), bytes.size());
}

Sha256Digest sha256(ByteView bytes) {
  Sha256Digest digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  return digest;
}

bool secrets_equal(ByteView a, ByteView b) {
  // Sizes go first, since sodium_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace corvane
