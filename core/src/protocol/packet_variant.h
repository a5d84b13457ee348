#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json/describe.h"

namespace corvane::protocol {

// The four layouts of GT7's telemetry packet. Each is the one before it plus fields at the end.
enum class PacketVariant : uint8_t { a, b, tilde, c };
JSON_ENUM(PacketVariant, "A", "B", "TILDE", "C")

// The driver's choice of variant; `automatic` asks for the richest one that the console will send.
enum class PacketMode : uint8_t { automatic, a, b, tilde, c };
JSON_ENUM(PacketMode, "AUTO", "A", "B", "TILDE", "C")

struct PacketFormat {
  PacketVariant variant;
  char letter;              // The heartbeat that asks for this variant.
  size_t size;              // In bytes.
  uint32_t nonce_constant;  // See cipher.h.
};

inline constexpr std::array<PacketFormat, 4> packet_formats{{
    {PacketVariant::a, 'A', 296, 0xDEADBEAF},
    {PacketVariant::b, 'B', 316, 0xDEADBEEF},
    {PacketVariant::tilde, '~', 344, 0x55FABB4F},
    {PacketVariant::c, 'C', 368, 0xDEADBEEF},
}};

inline constexpr size_t max_packet_size = packet_formats.back().size;

constexpr const PacketFormat& format_of(PacketVariant variant) {
  return packet_formats[static_cast<size_t>(variant)];
}

// The variant that a mode insists on; nothing for `automatic`.
constexpr std::optional<PacketVariant> fixed_variant(PacketMode mode) {
  if (mode == PacketMode::automatic) {
    return std::nullopt;
  }
  return static_cast<PacketVariant>(static_cast<int>(mode) - 1);
}

}  // namespace corvane::protocol
