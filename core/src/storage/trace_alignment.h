#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/trace.h"

namespace corvane::storage {

// Samples a trace at chosen places along its time or its distance. The trace must outlive this.
class TraceAlignment {
 public:
  // `own_axis` is a column of the trace that never decreases. Each of `places`, times `scale`, is
  // looked up in it once, for all the channels that are read afterwards.
  TraceAlignment(const analysis::LapTrace& trace, std::span<const float> own_axis,
                 std::span<const double> places, double scale);

  // These give one value for each place: none beyond the trace's ends or in a hole of it.
  std::vector<std::optional<double>> elapsed_ms() const;
  // Gears, flags and settings hold their value up to the next point; the rest is interpolated.
  std::vector<std::optional<double>> channel(std::string_view id) const;

 private:
  // Exactly on a point when `low` and `high` are the same.
  struct AxisPosition {
    size_t low = 0;
    size_t high = 0;
    float fraction = 0;
  };

  std::optional<AxisPosition> locate(std::span<const float> own_axis, float place) const;
  std::vector<std::optional<double>> sample(std::span<const float> column, bool held) const;

  const analysis::LapTrace& trace_;
  std::vector<std::optional<AxisPosition>> positions_;
};

}  // namespace corvane::storage
