#pragma once

#include <optional>
#include <span>

namespace corvane::session {

// The value at `key` on the polyline through (keys[i], values[i]); `keys` must ascend.
// Nothing when the key lies outside the keys or the two lists do not make a polyline.
std::optional<double> interpolate(std::span<const double> keys, std::span<const double> values,
                                  double key);

}  // namespace corvane::session
