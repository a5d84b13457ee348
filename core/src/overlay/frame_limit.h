#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane::overlay {

// What one frame from a page may carry; a message may be longer, in several frames.
inline constexpr uint64_t max_frame_bytes = uint64_t{16} * 1024 * 1024;

// Follows the frame heads in the bytes that a page sends, as they arrive in pieces of any size,
// so that a frame that announces more than its limit is refused before its payload is read: the
// WebSocket layer limits only whole messages.
class FrameLimit {
 public:
  explicit FrameLimit(uint64_t max_bytes = max_frame_bytes) : max_bytes_(max_bytes) {}

  // False once a frame has announced too much; it stays false.
  bool take(std::string_view bytes);

 private:
  uint64_t max_bytes_;
  // Two bytes, up to eight of length and four of mask.
  std::array<uint8_t, 14> head_{};
  size_t head_size_ = 0;
  uint64_t payload_left_ = 0;
  bool refused_ = false;
};

}  // namespace corvane::overlay
