/*
 * Exports laps through export_laps_motec and checks the bytes that come out. Fixed fields are read
 * at absolute offsets, while channels are found through the links in the file. LogReader zeroes
 * what it returns, so each field can be read only once, and take_channels and samples_of build on
 * it. The remaining tests check resampling and the number of samples.
 */
#include "export/motec.h"

#include <cmath>

#include <gmock/gmock.h>

#include "analysis/testing/traces.h"

namespace corvane::lap_export {
namespace {

using analysis::testing::gap;
using analysis::testing::trace_of;
using ::testing::Each;
using ::testing::ElementsAre;

// Reads a log as analysis software does, by following its links. Every byte read is wiped, so that
// in the end anything that was written where no field lies shows.
class LogReader {
 public:
  explicit LogReader(Bytes file) : file_(std::move(file)) {}

  template <typename T>
  T take(size_t offset) {
    // The value must be copied out before its bytes are wiped. A second take at the same offset
    // gives zero.
    const T value = ByteReader(ByteView(file_).subspan(offset)).read_le<T>().value();
    store_le(file_, offset, T{});
    return value;
  }

  template <typename T>
  std::vector<T> take_many(size_t offset, size_t count) {
    std::vector<T> values;
    for (size_t i = 0; i < count; ++i) {
      values.push_back(take<T>(offset + i * sizeof(T)));
    }
    return values;
  }

  // Takes the whole field, padding included, so the bytes after the terminator are wiped too. A
  // text without a zero comes back at full width.
  std::string take_text(size_t offset, size_t width) {
    const std::vector<char> field = take_many<char>(offset, width);
    return {field.begin(), std::ranges::find(field, '\0')};
  }

  const Bytes& unread() const { return file_; }

 private:
  Bytes file_;
};

struct LoggedChannel {
  uint32_t block;
  uint32_t previous_block;
  uint32_t data;
  std::vector<int16_t> format;
  std::vector<std::string> names;
  std::vector<float> samples;
};

// Starts from the link at offset 8 and goes on through the one at block + 4 until a link is 0. As
// links are wiped when read, a list that loops back still ends.
std::vector<LoggedChannel> take_channels(LogReader& log) {
  std::vector<LoggedChannel> channels;
  for (auto block = log.take<uint32_t>(8); block != 0; block = log.take<uint32_t>(block + 4)) {
    LoggedChannel& channel = channels.emplace_back();
    channel.block = block;
    channel.previous_block = log.take<uint32_t>(block);
    channel.data = log.take<uint32_t>(block + 8);
    channel.format = log.take_many<int16_t>(block + 16, 8);
    channel.names = {log.take_text(block + 32, 32), log.take_text(block + 64, 8),
                     log.take_text(block + 72, 12)};
    channel.samples = log.take_many<float>(channel.data, log.take<uint32_t>(block + 12));
  }
  return channels;
}

// Speeds go in as m/s and come out as km/h, so 10 is expected back as 36.
std::vector<float> samples_of(double lap_ms, std::vector<float> time, std::vector<float> speed) {
  LogReader log(export_laps_motec({}, {1, lap_ms, {time, {{"vehicle.speed", speed}}}}));
  return take_channels(log).at(0).samples;
}

TEST(MotecExport, WritesEveryFieldInItsPlaceAndNothingElse) {
  const std::string long_car(70, 'c');
  const ExportContext context{"GT7", long_car, "São\tPaulo", "Ana", 1'797'404'709'000};
  LogReader log(export_laps_motec(
      context, {5, 90'000, trace_of({{"vehicle.speed", {50}}, {"engine.oilTemp", {110}}})}));
  // 4276 bytes before the channels, two blocks of 124 and two times 1800 samples of 4 bytes make
  // 18,924.
  EXPECT_EQ(log.unread().size(), 18'924u);

  EXPECT_EQ(log.take<uint32_t>(0), 0x40u);
  EXPECT_EQ(log.take<uint32_t>(12), 4524u);
  EXPECT_THAT(log.take_many<uint16_t>(64, 3), ElementsAre(1, 0x4240, 15));
  EXPECT_EQ(log.take<uint32_t>(70), 8004u);
  EXPECT_THAT(log.take_many<uint16_t>(82, 2), ElementsAre(420, 0xADB0));
  EXPECT_EQ(log.take<uint32_t>(86), 2u);
  EXPECT_EQ(log.take<uint32_t>(1502), 0xC81A4u);
  EXPECT_EQ(log.take<uint32_t>(36), 1762u);
  EXPECT_EQ(log.take<uint16_t>(2914), 2916);
  EXPECT_EQ(log.take<uint16_t>(4014), 4016);

  // A 64-byte field holds 63 characters and the closing zero, so the 70 letters are cut.
  const std::string car = long_car.substr(0, 63);
  const struct {
    size_t offset;
    size_t width;
    std::string text;
  } texts[] = {
      {74, 8, "ADL"},          {94, 16, "16/12/2026"},
      {126, 16, "07:05:09"},   {158, 64, "Ana"},
      {222, 64, car},          {350, 64, "SoPaulo"},
      {1572, 64, "GT7 lap 5"}, {1762, 64, "Corvane - GT7"},
      {1826, 64, "Lap 5"},     {1890, 1024, "GT7 lap 5"},
      {2916, 64, "SoPaulo"},   {4016, 64, car},
  };
  for (const auto& field : texts) {
    EXPECT_EQ(log.take_text(field.offset, field.width), field.text) << field.offset;
  }

  const std::vector<LoggedChannel> channels = take_channels(log);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].block, 4276u);
  EXPECT_EQ(channels[0].previous_block, 0u);
  EXPECT_EQ(channels[0].data, 4524u);
  EXPECT_THAT(channels[0].names, ElementsAre("Ground Speed", "Speed", "km/h"));
  // 90 s at 20 Hz are 1800 samples, and 50 m/s are 180 km/h.
  EXPECT_EQ(channels[0].samples, std::vector<float>(1800, 180));
  EXPECT_EQ(channels[1].block, 4400u);
  EXPECT_EQ(channels[1].previous_block, 4276u);
  EXPECT_EQ(channels[1].data, 4524u + 1800 * 4);
  EXPECT_THAT(channels[1].format, ElementsAre(12002, 7, 4, 20, 0, 1, 1, 0));
  EXPECT_THAT(channels[1].names, ElementsAre("Oil temperature", "Oiltem", "C"));
  EXPECT_EQ(channels[1].samples, std::vector<float>(1800, 110));
  // Holds only once every field has been taken above, so a field added to the format needs its own
  // read before this line.
  EXPECT_THAT(log.unread(), Each(0));
}

TEST(MotecExport, LinksNoChannelWhenThereIsNone) {
  LogReader log(export_laps_motec({}, {1, 90'000, {}}));
  EXPECT_EQ(log.unread().size(), 4276u);
  EXPECT_TRUE(take_channels(log).empty());
  // With no blocks in between, the samples would begin right where the file ends.
  EXPECT_EQ(log.take<uint32_t>(12), 4276u);
  EXPECT_EQ(log.take<uint32_t>(86), 0u);
}

TEST(MotecExport, InterpolatesBetweenPointsAndHoldsAcrossGaps) {
  EXPECT_THAT(samples_of(150, {0, 50, 100}, {10, gap, 30}), ElementsAre(36, 36, 108));
  // Samples fall at 0, 50, 100 and 150 ms. The first precedes all points and takes the first
  // value, 10; at 50 ms a quarter of the way from 10 to 50 gives 20, or 72 km/h; the last holds
  // 50.
  EXPECT_THAT(samples_of(200, {25, 125}, {10, 50}), ElementsAre(36, 72, 144, 180));
  // Before the first known value there is nothing to hold, so the sample is 0.
  EXPECT_THAT(samples_of(150, {0, 50, 100}, {gap, 10, gap}), ElementsAre(0, 36, 36));
  EXPECT_THAT(samples_of(100, {}, {}), ElementsAre(0, 0));
}

TEST(MotecExport, CoversLapAndTraceButIsNotSizedByWildTimes) {
  // The longer of lap and trace counts, rounded up to whole samples of 50 ms: 90,030 ms give 1801.
  // Times that are not finite are passed over, huge ones are capped, and an empty lap still gets
  // one sample.
  const struct {
    double lap_ms;
    float last_point_ms;
    size_t samples;
  } cases[] = {
      {90'030, 89'950, 1801},
      {1000, 2000, 40},
      {0, 0, 1},
      {1000, INFINITY, 20},
      {gap, 1000, 20},
      {1000, 1e12f, max_motec_samples},
      {1e30, 1000, max_motec_samples},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(samples_of(test.lap_ms, {0, test.last_point_ms}, {1, 2}).size(), test.samples)
        << test.lap_ms << " " << test.last_point_ms;
  }
}

}  // namespace
}  // namespace corvane::lap_export
