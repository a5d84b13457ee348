#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/lap_pick.h"
#include "analysis/lap_sample.h"
#include "analysis/trace.h"
#include "base/bytes.h"
#include "session/lap_summary.h"
#include "storage/store.h"

// Reading stored laps. Lists are in the order in which the laps were first stored. A summary or an
// analysis that does not read fails the call; a blob that does not decode counts as missing.
namespace corvane::storage {

// Where many laps are read at once, a longer summary is refused without being loaded.
inline constexpr int64_t max_summary_length = 131'072;

inline constexpr size_t max_traced_laps = 500;

struct StoredLap {
  session::LapSummary summary;
  std::optional<Bytes> samples;  // See "storage/sample_blob.h".
  std::optional<Bytes> trace;    // See "analysis/trace_blob.h".
};

struct LapSamples {
  double time_ms = 0;
  std::vector<analysis::LapSample> samples;
};

struct TracedLaps {
  std::vector<session::LapSummary> laps;
  bool truncated = false;  // There are more than `max_traced_laps`.
};

// A pick with a lap id finds only that lap. Otherwise it finds, among the laps of its number, the
// one within half a millisecond of its time, or failing that the fastest.
StoreResult<std::optional<StoredLap>> find_lap(Store& store, const analysis::LapPick& pick);

// The stored trace; or, when that is missing or very sparse, one rebuilt from the lap's samples.
StoreResult<std::optional<analysis::LapTrace>> load_lap_trace(Store& store,
                                                              const analysis::LapPick& pick);

StoreResult<std::optional<LapSamples>> load_lap_samples(Store& store,
                                                        const analysis::LapPick& pick);

StoreResult<std::vector<session::LapSummary>> list_lap_summaries(Store& store,
                                                                 std::string_view session_id);

// What a writer of a trace blob keeps beside it, so that the stored analysis can be checked without
// reading the blob: in `trace_points` how many points the blob decodes to, 0 when it does not
// decode, and in `trace_bytes` its length, which a blob that changed since no longer has. A lap
// stored before the count was kept has neither; one stored before the length was, only the count.
struct TraceStamp {
  std::optional<int64_t> points;
  std::optional<int64_t> bytes;
};

// Decodes the blob to count its points. None without a blob.
TraceStamp stamp_trace(const std::optional<Bytes>& trace);

// What a writer of a session's laps does after writing or removing them: sets the session's
// `lap_count` and `best_lap_ms` (of its valid laps) from the laps it has, which the session list
// reads instead of the laps.
StoreStatus count_session_laps(Store& store, std::string_view session_id);

StoreResult<std::vector<StoredLap>> list_laps_with_blobs(Store& store, std::string_view session_id);

// The laps that were stored with a trace.
StoreResult<TracedLaps> list_traced_laps(Store& store, std::string_view session_id);

// The stored analyses. One that was made from a far poorer trace than `load_lap_trace` gives is
// worked out afresh for the reply; the stored one stays. A lap whose trace has its stamp kept
// beside it, still of the blob's length and not thin, is answered without reading its blobs.
StoreResult<std::vector<analysis::LapAnalysis>> list_lap_analyses(Store& store,
                                                                  std::string_view session_id);

}  // namespace corvane::storage
