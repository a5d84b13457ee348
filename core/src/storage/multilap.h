#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "session/lap_summary.h"
#include "storage/sessions.h"
#include "storage/store.h"

// A few laps of one game, car and track side by side, sampled at the same points.
namespace corvane::storage {

struct LapSelection {
  std::string session_id;
  std::string lap_id;

  bool operator==(const LapSelection&) const = default;
};
JSON_RECORD(LapSelection, (session_id, lap_id), refuse_unknown)

enum class MultiLapAlignment { distance, time };
JSON_ENUM(MultiLapAlignment, "distance", "time")

struct MultiLapQuery {
  std::vector<LapSelection> laps;     // Two to four.
  std::vector<std::string> channels;  // One to six of those that a trace records.
  MultiLapAlignment alignment = MultiLapAlignment::distance;
};
JSON_RECORD(MultiLapQuery, (laps, channels, alignment), refuse_unknown)

// One value for each point of the axis; none where the trace has a hole or does not reach.
using AlignedValues = std::vector<std::optional<double>>;

struct AlignedLap {
  LapSelection selection;
  StoredSession session;
  session::LapSummary summary;
  std::optional<double> length_m;
  bool partial = false;  // The trace does not cover the whole lap.
  AlignedValues elapsed_ms;
  std::map<std::string, AlignedValues> values;
};
JSON_RECORD(AlignedLap, (selection, session, summary, length_m, partial, elapsed_ms, values))

struct MultiLapView {
  MultiLapAlignment alignment = MultiLapAlignment::distance;
  // 501 fractions of each lap's own length, or times from 0 to the end of the longest trace.
  std::vector<double> axis;
  std::vector<std::string> channels;
  std::vector<AlignedLap> laps;
};
JSON_RECORD(MultiLapView, (alignment, axis, channels, laps))

namespace multilap {

StoreResult<MultiLapView> load_laps(Store& store, const MultiLapQuery& query);

}  // namespace multilap
}  // namespace corvane::storage
