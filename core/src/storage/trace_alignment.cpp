/*
 * Reads trace columns at given places in two stages. The constructor finds the pair of points
 * around each place once, and each later read applies those pairs to a column, so all results line
 * up by index with the places.
 */
#include "storage/trace_alignment.h"

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "normalized/channels.h"
#include "storage/trace_checks.h"

namespace corvane::storage {
namespace {

constexpr auto held_id_prefixes = std::to_array<std::string_view>(
    {"transmission.gear", "car.tcLevel", "car.absLevel", "car.engineMap", "hybrid.ersMode",
     "flags.", "alerts.", "surface."});

// The prefixes also catch ids that the channel table does not know or lists under another kind.
bool is_held(std::string_view id) {
  if (const auto slot = normalized::find_channel(id)) {
    const auto kind = normalized::channels()[*slot].kind;
    if (kind == normalized::ChannelKind::flag || kind == normalized::ChannelKind::enumeration) {
      return true;
    }
  }
  return std::ranges::any_of(held_id_prefixes, [&](auto prefix) { return id.starts_with(prefix); });
}

}  // namespace

TraceAlignment::TraceAlignment(const analysis::LapTrace& trace, std::span<const float> own_axis,
                               std::span<const double> places, double scale)
    : trace_(trace) {
  for (const double place : places) {
    positions_.push_back(locate(own_axis, static_cast<float>(place * scale)));
  }
}

std::vector<std::optional<double>> TraceAlignment::elapsed_ms() const {
  return sample(trace_.time, false);
}

std::vector<std::optional<double>> TraceAlignment::channel(std::string_view id) const {
  return sample(analysis::trace_channel(trace_, id).value_or(std::span<const float>()),
                is_held(id));
}

// Needs a non-empty axis. On 0, 10, 20 the place 15 gives low 1, high 2 and fraction 0.5; among
// equal values `low` is the last.
std::optional<TraceAlignment::AxisPosition> TraceAlignment::locate(std::span<const float> own_axis,
                                                                   float place) const {
  if (place < own_axis.front() || place > own_axis.back()) {
    return std::nullopt;
  }
  const auto high =
      static_cast<size_t>(std::ranges::upper_bound(own_axis, place) - own_axis.begin());
  const size_t low = high - 1;
  // Must come before `high` is used, which is past the end when the place is the last point.
  if (own_axis[low] == place) {
    return AxisPosition{low, low, 0};
  }
  // Measured in time even when the axis is distance.
  if (trace_.time[high] - trace_.time[low] > max_trace_gap_ms) {
    return std::nullopt;
  }
  return AxisPosition{low, high, (place - own_axis[low]) / (own_axis[high] - own_axis[low])};
}

// A missing channel arrives as an empty column and gives no values. Between 10 and 20 at fraction
// 0.25 the result is 12.5, or 10 if held.
std::vector<std::optional<double>> TraceAlignment::sample(std::span<const float> column,
                                                          bool held) const {
  std::vector<std::optional<double>> values(positions_.size());
  for (size_t i = 0; i < positions_.size(); ++i) {
    if (!positions_[i] || positions_[i]->high >= column.size()) {
      continue;
    }
    const auto [low, high, fraction] = *positions_[i];
    values[i] = if_finite(
        held || low == high ? column[low] : column[low] + fraction * (column[high] - column[low]));
  }
  return values;
}

}  // namespace corvane::storage
