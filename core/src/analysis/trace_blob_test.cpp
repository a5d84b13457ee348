/*
 * Checks the blob format against hand-written bytes, round trips and broken input. `small_content`
 * serves both as the expected encoding and as the raw material for damage: it is cut, altered or
 * padded, then compressed again and decoded. The last test holds the forecast of the point count
 * against real decoding.
 */
#include "analysis/trace_blob.h"

#include <gtest/gtest.h>

#include "analysis/testing/traces.h"
#include "analysis/trace_builder.h"
#include "base/compression.h"

namespace corvane::analysis {
namespace {

// clang-format off
const Bytes small_content{
    1, 2, 0, 0, 0, 2, 0,                       // version, points, channels
    0, 0, 0, 0, 0, 0, 0x48, 0x42,              // times 0 and 50
    1, 'a', 1, 0, 0, 0x80, 0x3F,               // always 1
    1, 'b', 2, 0, 0, 0, 0, 0, 0, 0, 0x80,      // 0 and -0
};
// clang-format on

std::optional<LapTrace> decode_content(ByteView content) {
  // The stream itself is whole, so a refusal comes from the fields or the size cap.
  return decode_trace_blob(deflate_raw(content));
}

TEST(TraceBlob, HasItsStoredLayoutAndLeavesOutWhatDoesNotFitIt) {
  // Two channels must vanish: "short" has one value for two points, and the last name is one byte
  // over the limit.
  LapTrace trace = testing::trace_of(
      {{"a", {1, 1}}, {"b", {0.0f, -0.0f}}, {"short", {1}}, {std::string(256, 'n'), {1, 2}}});
  EXPECT_EQ(inflate_raw(encode_trace_blob(trace), 1000).value(), small_content);

  // Leaves the two stored channels for the comparison. Equality takes 0 and -0 as the same, so
  // only the bytes above prove the sign.
  trace.channels.resize(2);
  Bytes with_more = small_content;
  with_more.push_back(7);
  EXPECT_EQ(decode_content(with_more), trace);
}

TEST(TraceBlob, CarriesTheSmallestAndTheLargestLap) {
  const LapTrace empty{{}, {{"a", {}}}};
  EXPECT_EQ(decode_trace_blob(encode_trace_blob(empty)), empty);

  LapTrace hour{std::vector<float>(max_trace_points)};
  // One differing value keeps each column from being stored as a constant, so the times and all 73
  // channels take their full size, which must stay under the content cap.
  hour.time.back() = 1;
  hour.channels.push_back({std::string(lap_distance_channel), hour.time});
  for (const std::string_view name : trace_channels) {
    hour.channels.push_back({std::string(name), hour.time});
  }
  EXPECT_TRUE(decode_trace_blob(encode_trace_blob(hour)) == hour);
}

TEST(TraceBlob, RefusesWhatIsCutShortOrDamaged) {
  const Bytes blob = deflate_raw(small_content);
  for (size_t size = 0; size < blob.size(); ++size) {
    EXPECT_FALSE(decode_trace_blob(ByteView(blob).first(size))) << size;
  }
  for (size_t size = 0; size < small_content.size(); ++size) {
    EXPECT_FALSE(decode_content(ByteView(small_content).first(size))) << size;
  }
  // Offset 4 is the high byte of the point count, which becomes 0xFF000002; 16 and 17 are the name
  // and the kind of channel "a".
  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
  } damages[] = {{"version", 0, 2}, {"points", 4, 0xFF}, {"name", 16, 0xFF}, {"kind", 17, 3}};
  for (const auto& damage : damages) {
    Bytes content = small_content;
    content[damage.offset] = damage.value;
    EXPECT_FALSE(decode_content(content)) << damage.what;
  }
}

TEST(TraceBlob, RefusesWhatIsLargerThanAnyLap) {
  EXPECT_FALSE(decode_trace_blob(encode_trace_blob({std::vector<float>(max_trace_points + 1)})));
  EXPECT_TRUE(decode_trace_blob(encode_trace_blob({{}, std::vector<TraceChannel>(80)})));
  EXPECT_FALSE(decode_trace_blob(encode_trace_blob({{}, std::vector<TraceChannel>(81)})));

  // Zeros after the last channel would be ignored, so it is the cap of 21,316,104 bytes that
  // refuses these 22,000,000.
  Bytes bomb = small_content;
  bomb.resize(22'000'000);
  EXPECT_FALSE(decode_content(bomb));
}

// `count` channels of `points` points each, all of them constant or none.
LapTrace channels_of(size_t count, size_t points, bool constant) {
  LapTrace trace{std::vector<float>(points)};
  std::vector<float> values(points, 1);
  // One changed value makes the column varied, which takes at least two points: a single value is
  // constant whatever it is.
  if (!constant && points > 0) {
    values.back() = 2;
  }
  for (size_t i = 0; i < count; ++i) {
    const std::string name{static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26)};
    trace.channels.push_back({name, values});
  }
  return trace;
}

// What a writer keeps beside the blob is what decoding the blob would find, without the decoding.
TEST(TraceBlob, CountsThePointsThatItsDecodingFinds) {
  LapTrace unfit_names = channels_of(2, 2, false);
  // Left out for its length, so its bad name does not reach the blob.
  unfit_names.channels.push_back({"\xFF", {1}});
  LapTrace damaged_name = channels_of(2, 2, false);
  // The first byte of a two-byte UTF-8 sequence, without its second.
  damaged_name.channels[1].name = "\xC3";
  LapTrace one_of_wrong_length = channels_of(81, 2, true);
  one_of_wrong_length.channels[40].values.pop_back();
  // In an hour the times and each full column take 288,000 bytes. With two-letter names, 73
  // channels make 7 + 288,000 + 73 × 288,004 = 21,312,299 bytes, just under the cap, while 74 make
  // 21,600,303.
  const struct {
    const char* what;
    LapTrace trace;
    size_t points;
  } cases[] = {
      {"left out",
       testing::trace_of({{"a", {1, 1}}, {"short", {1}}, {std::string(256, 'n'), {1, 2}}}), 2},
      {"unfit with a damaged name", unfit_names, 2},
      {"a damaged name", damaged_name, 0},
      {"no channels", channels_of(0, 3, false), 3},
      {"no points", channels_of(2, 0, false), 0},
      {"an hour", channels_of(3, max_trace_points, false), max_trace_points},
      {"over an hour", channels_of(3, max_trace_points + 1, false), 0},
      {"80 channels", channels_of(80, 2, true), 2},
      {"81 channels", channels_of(81, 2, true), 0},
      {"81, one of the wrong length", one_of_wrong_length, 2},
      // The count of channels is a u16, and the decoder reads as many as it says.
      {"65,537 channels", channels_of(65'537, 2, true), 2},
      {"an hour of 73 channels", channels_of(73, max_trace_points, false), max_trace_points},
      {"an hour of 74 channels", channels_of(74, max_trace_points, false), 0},
  };
  for (const auto& [what, trace, points] : cases) {
    const std::optional<LapTrace> decoded = decode_trace_blob(encode_trace_blob(trace));
    EXPECT_EQ(decoded ? decoded->time.size() : 0, points) << what;
    EXPECT_EQ(encoded_trace_points(trace), points) << what;
  }
}

}  // namespace
}  // namespace corvane::analysis
