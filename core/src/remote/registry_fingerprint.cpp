/*
 * Hashes a list of ids byte by byte into 64 bits and prints fixed-width hex; the overload without
 * arguments does so for the channel catalogue and keeps the result.
 */
#include "remote/registry_fingerprint.h"

#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "normalized/channels.h"

namespace corvane::remote {
namespace {

constexpr uint64_t fnv_offset_basis = 0xcbf29ce484222325;
constexpr uint64_t fnv_prime = 0x100000001b3;

}  // namespace

std::string registry_fingerprint(std::span<const std::string_view> ids) {
  uint64_t hash = fnv_offset_basis;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= fnv_prime;
  };
  for (const std::string_view id : ids) {
    for (const char byte : id) {
      mix(static_cast<unsigned char>(byte));
    }
    // Marks where an id ends, so that "a.b", "c" and "a.bc" do not feed the same bytes.
    mix('\n');
  }
  return fmt::format("{:016x}", hash);
}

const std::string& registry_fingerprint() {
  static const std::string fingerprint = [] {
    std::vector<std::string_view> ids;
    for (const auto& channel : normalized::channels()) {
      ids.push_back(channel.id);
    }
    return registry_fingerprint(ids);
  }();
  return fingerprint;
}

}  // namespace corvane::remote
