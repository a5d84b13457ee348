/*
 * Feeds the builder made-up lap times and frames, and checks which become points, what is handed
 * over at the end and how recording resumes after a rewind.
 */
#include "analysis/trace_builder.h"

#include <cmath>

#include <gmock/gmock.h>

#include "normalized/channels.h"
#include "normalized/frame.h"

namespace corvane::analysis {
namespace {

using ::testing::ElementsAre;

void offer(LapTraceBuilder& builder, std::initializer_list<double> times_ms) {
  for (const double time_ms : times_ms) {
    // An empty frame still makes a point: its channel columns get `no_value`.
    push_trace_sample(builder, {}, time_ms, time_ms / 10, no_value);
  }
}

TEST(TraceBuilder, KeepsToTheGridAndRestartsItAfterAGap) {
  LapTraceBuilder builder;
  // 51 is late, but the next point stays due at 100. After the gap, 1000 gives max(150 + 50, 1000
  // + 25) = 1025, so 1024 is refused; then 1075 is due, and 1074 is refused.
  offer(builder, {-5, 0, 17, 33, 51, NAN, INFINITY, 67, 99, 100, 1000, 1024, 1025, 1074, 1075});
  EXPECT_THAT(builder.time, ElementsAre(0, 51, 100, 1000, 1025, 1075));
}

TEST(TraceBuilder, StopsAfterAnHour) {
  LapTraceBuilder builder;
  // Runs one step past the limit: the offer at 3,600,000 ms is due but finds the trace full.
  for (size_t i = 0; i <= max_trace_points; ++i) {
    offer(builder, {static_cast<double>(i) * 50});
  }
  EXPECT_EQ(builder.time.size(), max_trace_points);
}

TEST(TraceBuilder, FinishesWithTheChannelsThatTheGameGave) {
  LapTraceBuilder builder;
  auto frame = normalized::empty_frame();
  frame[slot::inputs_brake] = 80;
  push_trace_sample(builder, frame, 0, NAN, no_value);
  frame[slot::vehicle_speed] = 42;
  push_trace_sample(builder, frame, 50, NAN, no_value);

  const LapTrace trace = finish_trace(builder).value();
  ASSERT_EQ(trace.channels.size(), 3u);
  EXPECT_EQ(trace.channels[0].name, "lap.distance");
  EXPECT_EQ(trace.channels[1].name, "vehicle.speed");
  EXPECT_THAT(trace.channels[1].values, ElementsAre(::testing::IsNan(), 42));
  EXPECT_EQ(trace.channels[2], (TraceChannel{"inputs.brake", {80, 80}}));

  EXPECT_FALSE(finish_trace(builder));
  // Time 0 is accepted again only because finishing also reset the grid, which stood at 100.
  offer(builder, {0});
  EXPECT_THAT(builder.time, ElementsAre(0));
}

TEST(TraceBuilder, GoesOnFromWhereTheGameRewoundTo) {
  LapTraceBuilder builder;
  offer(builder, {0, 50, 100, 150});
  rewind_trace(builder, 50);
  // After the rewind the next point is due at 100, so 60 is refused.
  offer(builder, {60, 101});
  EXPECT_THAT(builder.time, ElementsAre(0, 50, 101));
  EXPECT_THAT(builder.distance, ElementsAre(0, 5, 10.1f));
  EXPECT_EQ(builder.columns.back().size(), 3u);
}

}  // namespace
}  // namespace corvane::analysis
