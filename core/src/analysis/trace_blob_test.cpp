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
  return decode_trace_blob(deflate_raw(content));
}

TEST(TraceBlob, HasItsStoredLayoutAndLeavesOutWhatDoesNotFitIt) {
  LapTrace trace = testing::trace_of(
      {{"a", {1, 1}}, {"b", {0.0f, -0.0f}}, {"short", {1}}, {std::string(256, 'n'), {1, 2}}});
  EXPECT_EQ(inflate_raw(encode_trace_blob(trace), 1000).value(), small_content);

  trace.channels.resize(2);
  Bytes with_more = small_content;
  with_more.push_back(7);
  EXPECT_EQ(decode_content(with_more), trace);
}

TEST(TraceBlob, CarriesTheSmallestAndTheLargestLap) {
  const LapTrace empty{{}, {{"a", {}}}};
  EXPECT_EQ(decode_trace_blob(encode_trace_blob(empty)), empty);

  LapTrace hour{std::vector<float>(max_trace_points)};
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

  Bytes bomb = small_content;
  bomb.resize(22'000'000);
  EXPECT_FALSE(decode_content(bomb));
}

}  // namespace
}  // namespace corvane::analysis
