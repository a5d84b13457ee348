#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Telemetry frames on the link: a 21-byte little-endian header (seq, t, cap, source, the count of
// values, a full flag), then either every value as a single, or a change bitmap of one bit per
// channel followed by the singles of the channels that changed. A full frame goes first and then
// every 40th, and whenever the count changes.
namespace corvane::remote::wire {

inline constexpr size_t frame_header_size = 21;
inline constexpr uint64_t full_frame_every = 40;

struct FrameFields {
  uint64_t seq = 0;
  double t = 0;
  uint8_t cap = 0;
  uint8_t source = 0;
};

// One per receiving engineer: it remembers what that engineer was last sent.
struct FrameEncoder {
  std::vector<float> previous;
  uint64_t encoded = 0;
};

// One per connection to a driver: the values as they stand after the last frame read.
struct FrameDecoder {
  std::vector<float> values;
};

std::string encode_frame(FrameEncoder& encoder, const FrameFields& fields,
                         std::span<const double> values);

// Nothing for a frame that is cut short, or a change frame that does not fit the values held;
// the decoder is then left as it was. After a frame, `decoder.values` holds its values.
std::optional<FrameFields> decode_frame(FrameDecoder& decoder, std::string_view payload);

}  // namespace corvane::remote::wire
