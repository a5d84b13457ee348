/*
 * Checks the frame layout by its exact sizes, the rules for what counts as a change, and the
 * decoder's behaviour on frames that do not fit. Each test runs its own encoder, whose state
 * carries over from call to call, so the order of the `encode_frame` calls decides which frames
 * are full.
 */
#include "remote/wire/frame_codec.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "normalized/frame.h"

namespace corvane::remote::wire {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<double> catalogue_values(double first) {
  std::vector<double> values(normalized::channel_count);
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = first + static_cast<double>(i);
  }
  return values;
}

// The flag is the header's last byte, after 8 + 8 + 1 + 1 + 2 = 20 others.
bool is_full(const std::string& payload) {
  return payload[20] == 1;
}

TEST(FrameCodec, SendsAFullFrameFirstAndEveryFortiethAndOnlyChangesBetween) {
  ASSERT_EQ(normalized::channel_count, 258);
  FrameEncoder encoder;
  const std::vector<double> steady = catalogue_values(0);
  for (uint64_t number = 1; number <= 81; ++number) {
    const std::string payload = encode_frame(encoder, {.seq = number}, steady);
    const bool full = number == 1 || number == 41 || number == 81;
    EXPECT_EQ(is_full(payload), full) << number;
    // A full frame is 21 + 4 * 258 = 1053 bytes. With nothing changed, the header and a 33-byte
    // bitmap remain, 54 in all.
    EXPECT_EQ(payload.size(), full ? 1053 : 54) << number;
  }
}

TEST(FrameCodec, DecodesWhatItEncodesChangeByChange) {
  FrameEncoder encoder;
  FrameDecoder decoder;
  // Nine values push the bitmap into a second byte, and 1e40 is beyond a single's range, so it
  // arrives as infinity.
  std::vector<double> values = {1.5, 0.0, nan, 3.0, 7.0, 1e40, -2.0, 0.25, 9.0};
  const FrameFields fields{.seq = 7, .t = 123.5, .cap = 3, .source = 2};
  ASSERT_TRUE(decode_frame(decoder, encode_frame(encoder, fields, values)));

  // Minus zero counts as a change and a NaN that stays one does not; a single is what arrives.
  values[0] = 2.5;
  values[1] = -0.0;
  values[3] = nan;
  values[8] = 0.1;
  const std::string change = encode_frame(encoder, {.seq = 8}, values);
  EXPECT_FALSE(is_full(change));
  // Channels 0, 1, 3 and 8 changed: two bitmap bytes and four singles after the header.
  EXPECT_EQ(change.size(), 21 + 2 + 4 * 4);
  const auto decoded = decode_frame(decoder, change);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->seq, 8);
  EXPECT_EQ(decoder.values[0], 2.5f);
  EXPECT_TRUE(std::signbit(decoder.values[1]));
  EXPECT_TRUE(std::isnan(decoder.values[2]));
  EXPECT_TRUE(std::isnan(decoder.values[3]));
  EXPECT_TRUE(std::isinf(decoder.values[5]));
  EXPECT_EQ(decoder.values[8], 0.1f);

  // A different count is always sent whole.
  values.push_back(4.0);
  EXPECT_TRUE(is_full(encode_frame(encoder, {}, values)));
}

TEST(FrameCodec, LeavesTheValuesAsTheyWereWhenAFrameDoesNotFit) {
  FrameEncoder encoder;
  FrameDecoder decoder;
  const std::vector<double> values = {1, 2, 3};
  const std::string full = encode_frame(encoder, {}, values);
  // The encoder's second frame, with channels 0 and 2 changed: 21 + 1 + 2 * 4 = 30 bytes.
  const std::string change = encode_frame(encoder, {}, std::vector<double>{5, 2, 6});

  // A change frame before any full frame has nothing to change.
  EXPECT_FALSE(decode_frame(decoder, change));
  ASSERT_TRUE(decode_frame(decoder, full + "extra"));
  const std::vector<float> before = decoder.values;
  // In turn: a header one byte short, a last single cut off, no bitmap, a full body one byte
  // short, and a change frame of two values against the three held.
  const std::string cases[] = {
      change.substr(0, 20),
      change.substr(0, change.size() - 1),
      change.substr(0, 21),
      full.substr(0, full.size() - 1),
      encode_frame(encoder, {}, std::vector<double>{1, 2}).replace(20, 1, "\0", 1),
  };
  for (const std::string& bad : cases) {
    EXPECT_FALSE(decode_frame(decoder, bad)) << bad.size();
    EXPECT_EQ(decoder.values, before);
  }
  // Any flag but 1 is a change frame.
  EXPECT_TRUE(decode_frame(decoder, std::string(change).replace(20, 1, "\2", 1)));
  // Channel 1 has no bit set, so its 2 comes from the values already held.
  EXPECT_EQ(decoder.values, (std::vector<float>{5, 2, 6}));
}

}  // namespace
}  // namespace corvane::remote::wire
