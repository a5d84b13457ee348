/*
 * Collects the trace of a lap while it is driven. Frames come in one by one, the time grid decides
 * which become points, and each point adds one value to every list, so an index means the same
 * moment in all of them. A rewind cuts the lists back together, and finishing hands them over and
 * leaves the builder ready for another lap.
 */
#include "analysis/trace_builder.h"

#include <algorithm>
#include <utility>

#include "analysis/column.h"
#include "analysis/trace_grid.h"
#include "base/numbers.h"
#include "normalized/channels.h"
#include "normalized/frame.h"

namespace corvane::analysis {
namespace {

using TraceSlots = std::array<size_t, trace_channels.size()>;

const TraceSlots& trace_slots() {
  // Resolved on the first call and kept, as each recorded point needs it.
  static const TraceSlots slots = [] {
    TraceSlots resolved{};
    std::ranges::transform(trace_channels, resolved.begin(), [](std::string_view id) {
      return normalized::find_channel(id).value();
    });
    return resolved;
  }();
  return slots;
}

}  // namespace

void new_trace(LapTraceBuilder& builder) {
  builder = {};
}

void push_trace_sample(LapTraceBuilder& builder, std::span<const double> frame, double lap_time_ms,
                       double lap_distance_m, double gear) {
  // Fullness is tested first, because the grid call moves `next_sample_ms` on when it accepts a
  // time.
  if (builder.time.size() >= max_trace_points ||
      !take_grid_point(builder.next_sample_ms, lap_time_ms)) {
    return;
  }
  builder.time.push_back(static_cast<float>(lap_time_ms));
  builder.distance.push_back(static_cast<float>(lap_distance_m));
  const TraceSlots& slots = trace_slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    const size_t slot = slots[i];
    const double value = slot == slot::transmission_gear ? gear
                         : slot < frame.size()           ? frame[slot]
                                                         : no_value;
    builder.columns[i].push_back(static_cast<float>(value));
  }
}

void rewind_trace(LapTraceBuilder& builder, double lap_time_ms) {
  // Recorded times only rise, so everything from the first later point on can go; a point exactly
  // at `lap_time_ms` stays.
  const auto first_dropped =
      std::ranges::find_if(builder.time, [&](float time_ms) { return time_ms > lap_time_ms; });
  const auto kept = static_cast<size_t>(first_dropped - builder.time.begin());
  builder.time.resize(kept);
  builder.distance.resize(kept);
  for (std::vector<float>& column : builder.columns) {
    column.resize(kept);
  }
  // Rewinding 0, 50, 100, 150 to 50 sets the grid back from 200 to 100; otherwise nothing would be
  // recorded again before 200.
  builder.next_sample_ms = kept == 0 ? 0 : builder.time.back() + trace_interval_ms;
}

std::optional<LapTrace> finish_trace(LapTraceBuilder& builder) {
  LapTraceBuilder lap = std::exchange(builder, {});
  if (lap.time.empty()) {
    return std::nullopt;
  }
  LapTrace trace;
  trace.time = std::move(lap.time);
  // Pushed without the test below, so the distance is there, and first, even if it holds only NaN.
  trace.channels.push_back({std::string(lap_distance_channel), std::move(lap.distance)});
  for (size_t i = 0; i < trace_channels.size(); ++i) {
    if (Column(lap.columns[i]).first()) {
      trace.channels.push_back({std::string(trace_channels[i]), std::move(lap.columns[i])});
    }
  }
  return trace;
}

}  // namespace corvane::analysis
