/*
 * Checks the demos from the outside, by drawing samples from them as a live source would. One test
 * gathers the channels that turn up for each game and compares them with the catalog; the other
 * drives a whole ACC race into the next one and checks laps, fuel, positions, flags and the pit
 * stop on the way.
 */
#include <set>

#include <gtest/gtest.h>

#include "derived/derived.h"
#include "games/catalog.h"
#include "games/demo/game_demo.h"
#include "games/demo/gt7_demo.h"
#include "normalized/channels.h"
#include "normalized/gt7_frame.h"
#include "protocol/testing/datagrams.h"

namespace corvane::games {
namespace {

using normalized::NormalizedFrame;

// 60 samples a second for 60 seconds.
constexpr int samples_per_minute = 3600;

// The channels that session tracking and the engine fill in, and the texts.
bool filled_later(size_t at) {
  // The pairs are inclusive ranges of slots, so a channel added between two ends is taken in as
  // well.
  return (at >= slot::fuel_used_this_lap && at <= slot::session_race_laps_remaining) ||
         (at >= slot::inputs_full_throttle_pct_lap && at <= slot::inputs_coasting_pct_lap) ||
         (at >= slot::timing_current_lap_time && at <= slot::timing_rolling_avg_lap) ||
         normalized::channels()[at].provenance == normalized::Provenance::system ||
         normalized::channels()[at].kind == normalized::ChannelKind::text;
}

// Over a lap and a half, so that the last and the best lap are among them.
template <typename NextFrame>
void expect_the_games_channels(GameId game, NextFrame next_frame) {
  derived::DerivedState state;
  std::array<bool, normalized::channel_count> seen{};
  // 5,400 samples are 90 seconds, against laps of about 57.
  for (int i = 0; i < samples_per_minute * 3 / 2; ++i) {
    NormalizedFrame frame = next_frame();
    derived::update(state, frame, {}, true, demo_step_s, i * demo_step_s * 1000);
    // Only every tenth frame is searched, but `update` above still gets all of them. One finite
    // value is enough for a channel to count as seen.
    for (size_t at = 0; i % 10 == 0 && at < frame.size(); ++at) {
      seen[at] = seen[at] || std::isfinite(frame[at]);
    }
  }
  for (size_t at = 0; at < seen.size(); ++at) {
    const bool text = normalized::channels()[at].kind == normalized::ChannelKind::text;
    EXPECT_EQ(seen[at], filled_later(at) ? sends(game, at) && !text : provides(game, at))
        << json::name_of(game) << " " << normalized::channels()[at].id;
  }
}

TEST(Demos, GiveExactlyTheChannelsOfTheirGame) {
  Gt7Demo gt7(protocol::PacketVariant::c);
  expect_the_games_channels(GameId::gt7, [&] {
    NormalizedFrame frame = normalized::empty_frame();
    // GT7 goes through its packet and the decoder, so the channels lost on that way would show
    // here.
    normalized::from_gt7_packet(protocol::testing::decrypted_packet(gt7.next_datagram().bytes()),
                                frame);
    return frame;
  });
  for (const GameId game : std::span(all_games).subspan(1)) {
    GameDemo demo(game);
    expect_the_games_channels(game, [&] { return demo.next_sample().values; });
  }
}

TEST(Demos, DriveAWholeRaceAndThenAnother) {
  GameDemo demo(GameId::acc, 7);
  const Sample first = demo.next_sample();
  EXPECT_EQ(find_meta(first.meta, meta_key::acc_broadcasting), "on");

  SessionInput before = first.input;
  std::multiset<int32_t> lap_times;
  std::set<double> positions;
  std::set<double> flags;
  int samples_standing_in_pit = 0;
  // Nine minutes is an upper limit: seven laps of about 57 seconds take under seven, and the new
  // session key ends the loop.
  for (int i = 0; i < 9 * samples_per_minute; ++i) {
    const Sample sample = demo.next_sample();
    const SessionInput& input = sample.input;
    if (input.session_key != before.session_key) {
      // Finishing lap 7 raises the counter once more, to 8.
      EXPECT_EQ(before.lap_count, 8);
      EXPECT_EQ(input.lap_count, 0);
      break;
    }
    // The step from 0 to 1 ends the run up to the line, which is no lap. The old lap's last sample
    // is at most one step of 16.7 ms short of the full time, hence the 20.
    if (before.lap_count > 0 && input.lap_count == before.lap_count + 1) {
      EXPECT_NEAR(input.last_lap_ms, before.current_lap_ms.value(), 20);
      EXPECT_LT(input.lap_fraction.value(), 0.001);
      lap_times.insert(input.last_lap_ms);
    }
    ASSERT_GT(input.fuel_level, 0);
    // Holds through the pit stop too: the car never refuels and burns fuel while standing.
    ASSERT_LT(input.fuel_level, before.fuel_level);
    positions.insert(sample.values[slot::race_position]);
    flags.insert(sample.values[slot::session_flag]);
    samples_standing_in_pit += input.speed == 0 && sample.values[slot::flags_in_pit_lane] == 1;
    before = input;
  }
  EXPECT_EQ(demo.race().number(), 2);
  // The set drops equal times, so all seven laps must differ.
  ASSERT_EQ(std::set(lap_times.begin(), lap_times.end()).size(), 7U);
  EXPECT_NEAR(*lap_times.begin(), 57'000, 3000);
  // About 4.2 seconds at 60 samples a second.
  EXPECT_NEAR(samples_standing_in_pit, 250, 20);
  EXPECT_GT(positions.size(), 2U);
  EXPECT_EQ(flags.size(), 4U);
}

}  // namespace
}  // namespace corvane::games
