#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace corvane::analysis {

// A trace has one point for every 50 ms of lap time.
inline constexpr double trace_interval_ms = 50;
inline constexpr double trace_rate_hz = 1000 / trace_interval_ms;

// One hour of driving. Longer laps are traced up to here.
inline constexpr size_t max_trace_points = 72'000;

// The one trace channel that is not in the channel catalogue: metres driven in the lap.
inline constexpr std::string_view lap_distance_channel = "lap.distance";

struct TraceChannel {
  std::string name;           // An id of the channel catalogue, or `lap_distance_channel`.
  std::vector<float> values;  // One for each point, in the catalogue's unit; NaN for no value.

  bool operator==(const TraceChannel&) const = default;
};

// The compact record of one lap's telemetry, from which everything after the lap works.
struct LapTrace {
  std::vector<float> time;  // Lap time of each point, in ms.
  std::vector<TraceChannel> channels;

  bool operator==(const LapTrace&) const = default;
};

// The values of the first channel of that name. They live as long as the trace.
std::optional<std::span<const float>> trace_channel(const LapTrace& trace, std::string_view name);

// The page's form of a trace: `{"channels": {name: [...]}, "hz": 20.0, "t": [...]}`.
json::Raw trace_json(const LapTrace& trace);

}  // namespace corvane::analysis
