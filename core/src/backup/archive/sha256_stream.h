#pragma once

#include <string>

#include <sodium.h>

#include "base/bytes.h"
#include "base/crypto.h"
#include "base/encoding.h"

namespace corvane::backup {

// A SHA-256 digest fed in pieces, given as 64 lower-case hexadecimal digits.
class Sha256Stream {
 public:
  Sha256Stream() {
    init_sodium();
    crypto_hash_sha256_init(&state_);
  }
  void feed(ByteView bytes) { crypto_hash_sha256_update(&state_, bytes.data(), bytes.size()); }
  std::string hex() {
    Sha256Digest digest;
    crypto_hash_sha256_final(&state_, digest.data());
    return to_hex(digest);
  }

 private:
  crypto_hash_sha256_state state_;
};

}  // namespace corvane::backup
