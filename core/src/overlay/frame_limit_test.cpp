#include "overlay/frame_limit.h"

#include <gtest/gtest.h>

namespace corvane::overlay {
namespace {

// The head of a masked text frame of that length, in the shortest form, or in the eight-byte
// form when `long_form` is set.
std::string head(uint64_t length, bool long_form = false) {
  std::string bytes = {'\x81'};
  if (length < 126 && !long_form) {
    bytes += static_cast<char>(0x80 | length);
  } else if (length <= 0xFFFF && !long_form) {
    bytes += static_cast<char>(0x80 | 126);
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(length & 0xFF);
  } else {
    bytes += static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) {
      bytes += static_cast<char>((length >> shift) & 0xFF);
    }
  }
  return bytes + "mask";
}

TEST(FrameLimit, RefusesAFrameThatAnnouncesMoreThanSixteenMebibytes) {
  // Payloads that look like heads of huge frames are skipped, not read as heads.
  const std::string huge_lookalike = head(uint64_t{1} << 62);
  const struct {
    const char* name;
    std::string bytes;
    bool allowed;
  } cases[] = {
      {"short", head(125) + std::string(125, 'x'), true},
      {"two-byte length", head(0xFFFF), true},
      {"the limit, in eight bytes", head(max_frame_bytes, true), true},
      {"one byte over", head(max_frame_bytes + 1), false},
      {"the top bit set", head(uint64_t{1} << 63), false},
      {"payload like a head", head(huge_lookalike.size()) + huge_lookalike + head(3) + "abc", true},
      {"a long frame after short ones", head(1) + "a" + head(0) + head(max_frame_bytes + 1), false},
  };
  for (const auto& c : cases) {
    for (const size_t piece : {size_t{1}, size_t{5}, c.bytes.size()}) {
      FrameLimit limit;
      bool allowed = true;
      for (size_t at = 0; at < c.bytes.size(); at += piece) {
        allowed = limit.take(std::string_view(c.bytes).substr(at, piece)) && allowed;
      }
      EXPECT_EQ(allowed, c.allowed) << c.name << " in pieces of " << piece;
      EXPECT_EQ(limit.take(head(1) + "a"), c.allowed) << c.name << ": stays refused";
    }
  }
}

}  // namespace
}  // namespace corvane::overlay
