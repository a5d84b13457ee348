#pragma once

#include <array>

#include "base/bytes.h"

namespace corvane {

// Prepares libsodium, once. Call it before using the library directly.
void init_sodium();

// From the system's secure generator.
void fill_random(std::span<uint8_t> bytes);

using Sha256Digest = std::array<uint8_t, 32>;
Sha256Digest sha256(ByteView bytes);

// Takes a time that depends on the lengths only.
bool secrets_equal(ByteView a, ByteView b);

}  // namespace corvane
