/*
 * Reads a lap's trace at any fraction of its length: locate finds the two neighbouring points and
 * a share between them, which time_at and value_at use to interpolate. LapView::of first makes
 * sure that the trace can be read this way.
 */
#include "analysis/lap_view.h"

#include <algorithm>

#include "analysis/column.h"

namespace corvane::analysis {
namespace {

// A lower bound by bisection that, unlike the standard one, is defined for unsorted values.
size_t count_below(std::span<const float> values, float limit) {
  size_t low = 0;
  size_t high = values.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (values[middle] < limit) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

std::optional<LapView> LapView::of(const LapTrace& trace, const LapAnalysis& analysis) {
  const auto distance = trace_channel(trace, lap_distance_channel);
  // Every distance needs its time, and locate needs two points to lie between.
  if (!distance || distance->size() != trace.time.size() || trace.time.size() < 2) {
    return std::nullopt;
  }
  const double length_m =
      analysis.length_m > 0 ? analysis.length_m : Column(*distance).last().value_or(0);
  if (length_m <= 0) {
    return std::nullopt;
  }
  const double traced_ms = trace.time.back();
  // Stretches the trace's clock to the lap's own time: 90 000 ms over a traced 89 000 is about
  // 1.011.
  const double time_scale =
      analysis.time_ms > 0 && traced_ms > 0 ? analysis.time_ms / traced_ms : 1;
  return LapView(trace, *distance, length_m, time_scale);
}

LapView::Location LapView::locate(double fraction) const {
  const auto target_m = static_cast<float>(std::clamp(fraction, 0.0, 1.0) * length_m_);
  // Keeps the point between 0 and size - 2, so that point + 1 exists even at either end of the
  // lap.
  const size_t point =
      std::clamp<size_t>(count_below(distance_, target_m), 1, distance_.size() - 1) - 1;
  const float from_m = distance_[point];
  const float to_m = distance_[point + 1];
  // Equal or falling distances give a share of 0, which avoids a division by zero.
  const float share =
      from_m < to_m ? std::clamp((target_m - from_m) / (to_m - from_m), 0.0f, 1.0f) : 0;
  return {point, share};
}

double LapView::time_at(double fraction) const {
  const auto [point, share] = locate(fraction);
  const double from_ms = trace_->time[point];
  const double to_ms = trace_->time[point + 1];
  return time_scale_ * (from_ms + share * (to_ms - from_ms));
}

std::optional<float> LapView::value_at(std::string_view channel, Location place) const {
  const Column values(*trace_, channel);
  const std::optional<float> from(values.at(place.point));
  const std::optional<float> to(values.at(place.point + 1));
  if (from && to) {
    return *from + place.share * (*to - *from);
  }
  // With only one neighbour known, its value is used as it is; with neither, the result is empty.
  return from ? from : to;
}

}  // namespace corvane::analysis
