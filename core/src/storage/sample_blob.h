#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/lap_sample.h"
#include "base/bytes.h"
#include "base/compression.h"

// The form in which a lap's samples are stored, journaled and shared: one raw DEFLATE stream of
//
//   u8 version (2), u32 count, then for each sample
//   f32 elapsed_ms, x, y, z, speed, rpm, fuel; i8 gear; u8 throttle, brake, off_track;
//   f32 tyre_temp[4], distance_m, lap_fraction (NaN for none)
//
// all little-endian. Version 1 lacks the lap fraction.
namespace corvane::storage {

// `level` is the DEFLATE level, which the reader need not know.
Bytes encode_lap_samples(std::span<const analysis::LapSample> samples,
                         int level = default_compression);

// Nothing for a blob that is damaged, truncated, of another version or larger than any lap. A lap
// fraction outside 0..1 reads as none.
std::optional<std::vector<analysis::LapSample>> decode_lap_samples(ByteView blob);

}  // namespace corvane::storage
