/*
 * Builds lap traces for tests, either straight from given columns or by simulating a simple car
 * frame by frame and recording it through the trace builder.
 */
#include "analysis/testing/traces.h"

#include <algorithm>
#include <cmath>

#include "analysis/trace_builder.h"
#include "normalized/channels.h"
#include "normalized/frame.h"

namespace corvane::analysis::testing {

LapTrace trace_of(std::vector<TraceChannel> channels) {
  LapTrace trace;
  trace.channels = std::move(channels);
  // Needs at least one channel, since the first sets the number of points.
  for (size_t i = 0; i < trace.channels.front().values.size(); ++i) {
    trace.time.push_back(static_cast<float>(static_cast<double>(i) * trace_interval_ms));
  }
  return trace;
}

LapTrace drive_lap(double length_m, const std::vector<double>& braking_points_m) {
  constexpr double frame_s = 1.0 / 60;
  constexpr double top_speed = 60;
  constexpr double corner_speed = 25;
  constexpr double braking_mps2 = 15;
  constexpr double acceleration_mps2 = 8;

  LapTraceBuilder builder;
  normalized::NormalizedFrame frame{};
  auto next_corner = braking_points_m.begin();
  double speed = top_speed;
  bool braking = false;
  for (double time_s = 0, distance_m = 0; distance_m < length_m; time_s += frame_s) {
    // The braking points must ascend, as only the next one is looked at.
    if (next_corner != braking_points_m.end() && distance_m >= *next_corner) {
      braking = true;
      ++next_corner;
    }
    // Braking from 60 to 25 m/s takes about 99 m; a point passed meanwhile starts no braking of
    // its own.
    braking = braking && speed > corner_speed;
    // Gives every channel a changing value first; the slots that matter are overwritten after it.
    frame.fill(0.4 * std::sin(time_s));
    frame[slot::vehicle_speed] = speed;
    frame[slot::inputs_brake] = braking ? 100 : 0;
    frame[slot::inputs_throttle] = braking ? 0 : 100;
    push_trace_sample(builder, frame, time_s * 1000, distance_m, frame[slot::transmission_gear]);
    speed = std::min(speed + (braking ? -braking_mps2 : acceleration_mps2) * frame_s, top_speed);
    distance_m += speed * frame_s;
  }
  return finish_trace(builder).value();
}

LapTrace two_minute_lap(double first_corner_m) {
  std::vector<double> braking_points_m;
  for (int corner = 0; corner < 10; ++corner) {
    // Full speed is regained within about 290 m of each point, well before the next. The last lies
    // 5220 m after the first, so the first must be below 780 m to fit all ten.
    braking_points_m.push_back(first_corner_m + corner * 580);
  }
  return drive_lap(6000, braking_points_m);
}

}  // namespace corvane::analysis::testing
