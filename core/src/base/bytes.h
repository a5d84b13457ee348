/*
 * Holds the byte buffer and view types and the helpers that move numbers and text in and out of
 * them. Numbers are copied in the machine's own byte order, which the assertion below ties to
 * little-endian. The views own nothing, so the memory behind them must outlive them. ByteReader
 * adds the bounds check that load_le leaves to its caller.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

static_assert(std::endian::native == std::endian::little, "numbers are copied without swapping");

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView as_bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view as_text(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <typename T>
concept Scalar = std::is_arithmetic_v<T>;

// The caller has checked that the number lies inside `bytes`.
template <Scalar T>
T load_le(ByteView bytes, size_t offset) {
  T value;
  // Copied because `offset` need not be aligned for T; reading through a cast pointer would be
  // undefined.
  std::memcpy(&value, bytes.subspan(offset, sizeof value).data(), sizeof value);
  return value;
}

template <Scalar T>
void store_le(std::span<uint8_t> bytes, size_t offset, T value) {
  std::memcpy(bytes.subspan(offset, sizeof value).data(), &value, sizeof value);
}

template <Scalar T>
void append_le(Bytes& bytes, T value) {
  // Grows first, then fills the new tail: a uint16_t added to 3 bytes makes 5 and is stored at
  // offset 3.
  bytes.resize(bytes.size() + sizeof value);
  store_le(bytes, bytes.size() - sizeof value, value);
}

inline void append(Bytes& bytes, ByteView more) {
  // `more` must not be a view of `bytes` itself, as the insertion may move the memory it points
  // to.
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// Walks over untrusted bytes, which must outlive it. A read past the end gives nothing and
// consumes nothing.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : rest_(bytes) {}

  std::optional<ByteView> take(size_t count) {
    // Comparing with what is left needs no sum of position and count, so a huge count cannot wrap
    // round.
    if (count > rest_.size()) {
      return std::nullopt;
    }
    const ByteView taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }

  template <Scalar T>
  std::optional<T> read_le() {
    const auto bytes = take(sizeof(T));
    return bytes ? std::optional(load_le<T>(*bytes, 0)) : std::nullopt;
  }

  ByteView rest() const { return rest_; }

 private:
  ByteView rest_;
};

}  // namespace corvane
