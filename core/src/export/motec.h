#pragma once

#include <cstddef>

#include "base/bytes.h"
#include "export/exported_lap.h"

namespace corvane::lap_export {

// Four hours. The times of an imported lap may be anything, and must not size the file.
inline constexpr size_t max_motec_samples = 288'000;

// One lap as a MoTeC i2 .ld log: every channel resampled to 20 Hz, gaps bridged by the last
// value. Texts keep only their printable ASCII characters, and the date is in UTC.
Bytes export_laps_motec(const ExportContext& context, const ExportedLap& lap);

}  // namespace corvane::lap_export
