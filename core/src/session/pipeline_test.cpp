#include "session/pipeline.h"

#include <gmock/gmock.h>

#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "games/capture.h"
#include "games/decoder.h"
#include "games/demo/game_demo.h"
#include "games/demo/gt7_demo.h"
#include "session/testing/driver.h"
#include "session/testing/gt7_rig.h"
#include "track/pack/registry.h"

// Real captures and the demos, from the first byte to the lap list.
namespace corvane::session {
namespace {

using corvane::testing::game_data;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

std::vector<double> official_times_of_valid_laps(const LiveSession& session) {
  std::vector<double> times_ms;
  for (const LapRecord& lap : session.laps) {
    if (lap.summary.valid && !lap.summary.estimated) {
      times_ms.push_back(lap.summary.time_ms);
    }
  }
  return times_ms;
}

TEST(Pipeline, ThreeLapsOfSpa) {
  constexpr auto capture = "captures/gt7-c-spa-3laps-derived.udp.gz";
  REQUIRE_GAME_DATA(capture);
  testing::Gt7Rig rig(track::attach_pack_to_library({}, track::load_game_pack("gt7", {})));
  double last_delta_of_lap_2_ms = 0;
  for (const games::CapturedDatagram& datagram : must(games::read_capture(game_data(capture)))) {
    rig.receive(datagram.bytes);
    if (rig.frame[slot::timing_lap_count] == 2) {
      last_delta_of_lap_2_ms = rig.frame[slot::delta_live];
    }
  }
  EXPECT_THAT(official_times_of_valid_laps(rig.session), ElementsAre(117'083, 118'833, 115'917));
  EXPECT_THAT(track_display_name(rig.session), HasSubstr("Spa"));
  EXPECT_NEAR(last_delta_of_lap_2_ms, 1750, 40);
}

TEST(Pipeline, ALapOfLagunaSecaInForza) {
  constexpr auto capture = "captures/forza-7-laguna-lap-rebuilt.udp.gz";
  REQUIRE_GAME_DATA(capture);
  const auto decoder = games::make_decoder(games::GameId::forza);
  testing::Driver driver;
  for (const games::CapturedDatagram& datagram : must(games::read_capture(game_data(capture)))) {
    std::vector<games::Sample> samples;
    decoder->decode(datagram.bytes, datagram.time_ms, samples);
    for (const games::Sample& sample : samples) {
      driver.sample = sample;
      driver.feed(1000.0 / 9);
    }
  }
  EXPECT_THAT(official_times_of_valid_laps(driver.session), ElementsAre(75'256));
}

// Enough for three laps in the slowest car.
constexpr int demo_samples = 215 * 60;

void expect_good_laps(const LiveSession& session, const normalized::NormalizedFrame& frame) {
  ASSERT_GE(session.laps.size(), 3);
  EXPECT_THAT(official_times_of_valid_laps(session), SizeIs(session.laps.size()));
  EXPECT_THAT(session.track_library.tracks, SizeIs(1));
  EXPECT_NEAR(frame[slot::delta_live], 0, 3000);
  double sectors_ms = 0;
  for (const std::optional<double>& time_ms : session.laps.back().summary.sector_times) {
    sectors_ms += time_ms.value_or(no_value);
  }
  EXPECT_NEAR(sectors_ms, session.laps.back().summary.time_ms, 50);
}

TEST(Pipeline, TheGt7DemoCompletesLapsWithAndWithoutAGameClock) {
  for (const auto variant : {protocol::PacketVariant::a, protocol::PacketVariant::c}) {
    SCOPED_TRACE(json::name_of(variant));
    games::Gt7Demo demo(variant);
    testing::Gt7Rig rig;
    for (int i = 0; i < demo_samples; ++i) {
      rig.receive(demo.next_datagram().bytes());
    }
    expect_good_laps(rig.session, rig.frame);
  }
}

TEST(Pipeline, EveryOtherDemoCompletesLaps) {
  for (size_t number = 1; number < json::enum_names<games::GameId>.size(); ++number) {
    games::GameDemo demo(static_cast<games::GameId>(number));
    SCOPED_TRACE(json::name_of(demo.game()));
    testing::Driver driver;
    for (int i = 0; i < demo_samples; ++i) {
      driver.sample = demo.next_sample();
      driver.feed(1000.0 / 60);
    }
    expect_good_laps(driver.session, driver.frame);
  }
}

}  // namespace
}  // namespace corvane::session
