/*
 * Reads the stream as heads and payloads in turn: a head is gathered byte by byte until it is
 * complete, then its payload is skipped by count alone. All progress is kept in members, so a call
 * may end anywhere, even inside a head.
 */
#include "overlay/frame_limit.h"

#include <algorithm>

namespace corvane::overlay {
namespace {

constexpr uint8_t mask_bit = 0x80;
constexpr uint8_t length_bits = 0x7F;
constexpr uint8_t two_byte_length = 126;
constexpr uint8_t eight_byte_length = 127;
constexpr size_t mask_size = 4;

size_t length_size(uint8_t second) {
  const uint8_t length = second & length_bits;
  return length == two_byte_length ? 2 : length == eight_byte_length ? 8 : 0;
}

// A second byte of 0xFE means masked with a two-byte length, so the head takes 2 + 2 + 4 = 8
// bytes.
size_t head_size(uint8_t second) {
  return 2 + length_size(second) + ((second & mask_bit) != 0 ? mask_size : 0);
}

uint64_t payload_size(const std::array<uint8_t, 14>& head) {
  const size_t extra = length_size(head[1]);
  if (extra == 0) {
    return head[1] & length_bits;
  }
  uint64_t size = 0;
  for (size_t i = 0; i < extra; ++i) {
    // The highest byte comes first: 0x01 0x00 gives 256.
    size = (size << 8) | head[2 + i];
  }
  return size;
}

}  // namespace

bool FrameLimit::take(std::string_view bytes) {
  while (!bytes.empty() && !refused_) {
    if (payload_left_ > 0) {
      const size_t skipped = static_cast<size_t>(std::min<uint64_t>(payload_left_, bytes.size()));
      payload_left_ -= skipped;
      bytes.remove_prefix(skipped);
      continue;
    }
    head_[head_size_++] = static_cast<uint8_t>(bytes.front());
    bytes.remove_prefix(1);
    if (head_size_ < 2 || head_size_ < head_size(head_[1])) {
      continue;
    }
    payload_left_ = payload_size(head_);
    head_size_ = 0;
    refused_ = payload_left_ > max_bytes_;
  }
  return !refused_;
}

}  // namespace corvane::overlay
