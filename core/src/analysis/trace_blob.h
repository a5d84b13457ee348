#pragma once

#include <optional>

#include "analysis/trace.h"
#include "base/bytes.h"
#include "base/compression.h"

namespace corvane::analysis {

// Packs a trace into the form in which it is stored and carried: one raw DEFLATE stream of
//
//     u8 version (1), u32 points, u16 channels, f32 time[points], then for each channel
//     u8 name length, name, u8 kind, and one f32 (kind 1: constant) or f32[points] (kind 2)
//
// all little-endian. A channel of the wrong length, or with a name over 255 bytes, is left out.
// `level` is the DEFLATE level, which the reader need not know.
Bytes encode_trace_blob(const LapTrace& trace, int level = default_compression);

// How many points decode_trace_blob() finds in the blob that encode_trace_blob() makes of `trace`,
// worked out without making it: 0 when the decoder would refuse that blob.
size_t encoded_trace_points(const LapTrace& trace);

// Nothing for a blob that is damaged, truncated, of another version or larger than any lap.
// The values themselves are not checked: times and distances may be unordered or not finite.
std::optional<LapTrace> decode_trace_blob(ByteView blob);

}  // namespace corvane::analysis
