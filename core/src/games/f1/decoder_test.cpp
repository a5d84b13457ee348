/*
 * Plays a simulated race into the F1 decoder and compares what comes out with GameDemo, which
 * yields the expected samples directly. Race builds each frame's datagrams, lets a test alter them
 * in place, then sends them in order through one feed, so decoder state carries over from frame to
 * frame. The last test skips the feed and gives altered datagrams to fresh decoders.
 */
#include <gtest/gtest.h>

#include "games/demo/f1_stream.h"
#include "games/testing/streams.h"

namespace corvane::games::f1 {
namespace {

using protocol::WireReader;
using protocol::WireWriter;

// The simulated race's datagrams on their way into the decoder.
struct Race {
  F1Stream stream{7, 2};
  fixtures::Feed feed{GameId::f1};

  // Calls tamper on every datagram of the frame before it is sent. Only the samples from the last
  // datagram are returned, as each send overwrites the ones before.
  template <typename Tamper>
  std::vector<Sample> frame(Tamper tamper) {
    std::vector<Sample> samples;
    for (Bytes& datagram : stream.next_frame()) {
      tamper(WireReader(datagram)[header::id], WireWriter(datagram));
      samples = feed.send(datagram);
    }
    return samples;
  }

  // A frame without a sample makes at(0) throw, which fails the test.
  Sample next() {
    return frame([](PacketId, WireWriter) {}).at(0);
  }
};

TEST(F1Decoder, FollowsARaceFromTheGridToTheFlag) {
  Race race;
  GameDemo truth(GameId::f1, 2);
  MetaList meta;
  MetaList true_meta;
  Sample sample;
  // Race and truth each advance once per pass, so the samples compared belong to the same moment.
  for (int i = 0; !truth.race().player().race_over(); ++i) {
    sample = race.next();
    const Sample expected = truth.next_sample();
    // Not every sample need carry meta, so the last list that wasn't empty is kept for the check
    // after the flag.
    meta = sample.meta.empty() ? meta : sample.meta;
    true_meta = expected.meta.empty() ? true_meta : expected.meta;
    // Lap 0 up to the line, and lap 3 after the flag although the game's counter stays at 2.
    ASSERT_EQ(sample.input.lap_count, expected.input.lap_count) << i;
    ASSERT_EQ(sample.input.last_lap_ms, expected.input.last_lap_ms) << i;
    // An absent fraction counts as -1, so absent against 0.5 fails while absent on both sides
    // passes.
    ASSERT_NEAR(sample.input.lap_fraction.value_or(-1), expected.input.lap_fraction.value_or(-1),
                1e-3);
    if (i % 300 == 0) {
      std::vector<fixtures::Reading> readings;
      for (size_t at = 0; at < expected.values.size(); ++at) {
        const double value = expected.values[at];
        // Small values must match closely and larger ones to about half a unit: 3.2 within 0.001,
        // 87 within 0.51. Speed gets the wide tolerance even near standstill.
        const double tolerance = std::abs(value) < 4 && at != slot::vehicle_speed ? 0.001 : 0.51;
        readings.push_back({at, value, at == slot::session_time_remaining ? 500 : tolerance});
      }
      fixtures::expect_readings(sample.values, readings);
    }
  }
  EXPECT_EQ(sample.input.official_last_lap, std::pair(2, double(sample.input.last_lap_ms)));
  EXPECT_EQ(find_meta(meta, meta_key::car_setup),
            find_meta(true_meta, meta_key::car_setup).value());
}

TEST(F1Decoder, GivesNothingToASpectatorOrInTheMenus) {
  Race race;
  EXPECT_TRUE(race.frame([](PacketId, WireWriter wire) { wire.set(header::player, 255); }).empty());
  EXPECT_TRUE(
      race.frame([](PacketId, WireWriter wire) { wire.set(header::session_uid, 0); }).empty());
}

TEST(F1Decoder, ForgetsThePreviousSession) {
  Race race;
  EXPECT_EQ(race.next().input.total_laps, 2);
  // The total of 2 laps came in under the old session, so NaN here shows that it was dropped.
  const Sample sample =
      race.frame([](PacketId, WireWriter wire) { wire.set(header::session_uid, 8); }).at(0);
  EXPECT_EQ(sample.input.session_key, "8");
  EXPECT_TRUE(std::isnan(sample.values[slot::timing_total_laps]));
}

TEST(F1Decoder, RefusesOtherFormatsAndLengths) {
  const Bytes telemetry = F1Stream(1).next_frame().back();
  EXPECT_EQ(recognise(telemetry), GameId::f1);
  Bytes older = telemetry;
  WireWriter(older).set(header::format, 2024);
  Bytes unknown_id = telemetry;
  WireWriter(unknown_id).set(header::id, PacketId{200});
  std::vector<Sample> samples;
  // One fault each: wrong format, an id beyond the size table, one byte short, and empty.
  for (const Bytes& datagram :
       {older, unknown_id, Bytes(telemetry.begin(), telemetry.end() - 1), Bytes()}) {
    EXPECT_FALSE(games::make_decoder(GameId::f1)->decode(datagram, 0, samples));
  }
}

}  // namespace
}  // namespace corvane::games::f1
