// The analysis of a lap driven in the game.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis/analyze_lap.h"
#include "analysis/trace_builder.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "games/capture.h"
#include "games/session_input.h"
#include "normalized/gt7_frame.h"
#include "protocol/packet.h"
#include "protocol/testing/datagrams.h"

namespace corvane::analysis {
namespace {

using corvane::testing::game_data;
using corvane::testing::must;

constexpr const char* spa_capture = "captures/gt7-c-spa-3laps-derived.udp.gz";
constexpr double packet_ms = 1000.0 / 60;

struct DrivenLap {
  LapTrace trace;
  double time_ms = 0;
};

// The lap as the session records it, timed by the packets and measured along the car's path.
DrivenLap driven_lap(int lap) {
  LapTraceBuilder builder;
  new_trace(builder);
  double time_ms = 0;
  double distance_m = 0;
  std::optional<std::pair<double, double>> last_position;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  for (const games::CapturedDatagram& datagram :
       must(games::read_capture(game_data(spa_capture)))) {
    const protocol::Gt7Packet packet = protocol::testing::decrypted_packet(datagram.bytes);
    if (packet.lap_count != lap) {
      continue;
    }
    normalized::from_gt7_packet(packet, frame);
    const std::pair position{packet.position_m[0], packet.position_m[2]};
    if (last_position) {
      distance_m += std::hypot(position.first - last_position->first,
                               position.second - last_position->second);
      time_ms += packet_ms;
    }
    last_position = position;
    push_trace_sample(builder, frame, time_ms, distance_m, games::session_input(packet).gear);
  }
  return {finish_trace(builder).value(), time_ms};
}

// How far the path turns in the `ahead_m` after `from_m`, in degrees.
double turn_after(const LapTrace& trace, double from_m, double ahead_m) {
  const auto distance = trace_channel(trace, "lap.distance").value();
  const auto x = trace_channel(trace, "motion.position.x").value();
  const auto z = trace_channel(trace, "motion.position.z").value();
  // Headings over 20 m, so that the noise of single points does not add up.
  constexpr double step_m = 20;
  std::optional<double> previous;
  double turned = 0;
  size_t i = 0;
  for (double at_m = from_m; at_m <= from_m + ahead_m; at_m += step_m) {
    while (i + 1 < distance.size() && distance[i] < at_m) {
      ++i;
    }
    size_t j = i;
    while (j + 1 < distance.size() && distance[j] < at_m + step_m) {
      ++j;
    }
    const double heading = std::atan2(z[j] - z[i], x[j] - x[i]);
    if (previous) {
      turned += std::abs(std::remainder(heading - *previous, 2 * std::numbers::pi));
    }
    previous = heading;
  }
  return turned * 180 / std::numbers::pi;
}

TEST(RealLap, BrakesBeforeTheCornersOfSpa) {
  REQUIRE_GAME_DATA(spa_capture);
  const DrivenLap lap = driven_lap(2);
  const LapAnalysis analysis = analyze_lap(lap.trace, 2, true, lap.time_ms, std::nullopt);

  // La Source, Les Combes, Bruxelles, No Name, Pouhon, Campus, Stavelot, the Bus Stop chicane;
  // a driver may lift elsewhere too, but not brake hard on a straight.
  EXPECT_GE(analysis.braking.size(), 6U);
  for (const BrakeZone& zone : analysis.braking) {
    SCOPED_TRACE(zone.start_m);
    EXPECT_GT(turn_after(lap.trace, zone.start_m, 250), 30);
    EXPECT_LT(zone.min_speed, zone.entry_speed);
  }
}

}  // namespace
}  // namespace corvane::analysis
