#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "analysis/lap_analysis.h"
#include "analysis/trace.h"

namespace corvane::analysis {

// A trace read by place instead of by time: places are fractions of the lap's length, 0..1.
// The trace must outlive the view.
class LapView {
 public:
  // A place between the trace point `point` and the next, `share` of the way there.
  struct Location {
    size_t point;
    float share;
  };

  // Nothing for a lap without distances, without a length, or of fewer than two points.
  static std::optional<LapView> of(const LapTrace& trace, const LapAnalysis& analysis);

  double length_m() const { return length_m_; }

  // Distances are taken to ascend. Where they do not, as in some imported laps, the location is
  // still inside the trace.
  Location locate(double fraction) const;

  // The lap time in ms, on a clock stretched to end at the lap's official time.
  double time_at(double fraction) const;

  // A channel's value between the two points around the place, or that of the one that has any.
  std::optional<float> value_at(std::string_view channel, Location place) const;

 private:
  LapView(const LapTrace& trace, std::span<const float> distance, double length_m,
          double time_scale)
      : trace_(&trace), distance_(distance), length_m_(length_m), time_scale_(time_scale) {}

  const LapTrace* trace_;
  std::span<const float> distance_;
  double length_m_;
  double time_scale_;
};

}  // namespace corvane::analysis
