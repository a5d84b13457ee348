#include "storage/laps.h"

#include <string>

#include "analysis/analyze_lap.h"
#include "analysis/trace_blob.h"
#include "analysis/trace_from_samples.h"
#include "storage/sample_blob.h"

namespace corvane::storage {
namespace {

// A trace with a smaller share of the points that its lap time calls for is thin.
constexpr double thin_trace_share = 0.25;

bool is_thin(size_t points, double lap_time_ms) {
  return lap_time_ms / 1000 * analysis::trace_rate_hz * thin_trace_share >
         static_cast<double>(points);
}

bool is_thin(const analysis::LapTrace& trace, double lap_time_ms) {
  return is_thin(trace.time.size(), lap_time_ms);
}

struct BestTrace {
  std::optional<analysis::LapTrace> trace;
  size_t stored_points = 0;  // Of the lap's own trace, whether or not that is the best.
};

BestTrace best_trace_of(const StoredLap& lap) {
  BestTrace best;
  if (lap.trace) {
    best.trace = analysis::decode_trace_blob(*lap.trace);
  }
  if (best.trace) {
    best.stored_points = best.trace->time.size();
    if (!is_thin(*best.trace, lap.summary.time_ms)) {
      return best;
    }
  }
  const auto samples = lap.samples ? decode_lap_samples(*lap.samples) : std::nullopt;
  auto rebuilt = samples ? analysis::trace_from_samples(*samples) : std::nullopt;
  // A rebuilt trace has few channels, so it must be much denser to be worth more.
  if (rebuilt && rebuilt->time.size() > 2 * best.stored_points) {
    best.trace = std::move(rebuilt);
  }
  return best;
}

bool is_stale(const analysis::LapAnalysis& stored, const BestTrace& best) {
  if (!best.trace) {
    return false;
  }
  return stored.length_m < 1 || (!is_thin(*best.trace, stored.time_ms) &&
                                 best.stored_points < best.trace->time.size() / 2);
}

StoreResult<StoredLap> read_lap_row(const sqlite::Statement& row) {
  StoredLap lap;
  TRY(row.scan(lap.summary, lap.samples, lap.trace));
  return lap;
}

StoreResult<analysis::LapAnalysis> read_fresh_analysis(const sqlite::Statement& row) {
  std::string lap_id;
  analysis::LapAnalysis result;
  StoredLap lap;
  TRY(row.scan(lap_id, result, lap.summary, lap.samples, lap.trace));
  if (const BestTrace best = best_trace_of(lap); is_stale(result, best)) {
    result = analysis::analyze_lap(*best.trace, result.lap, result.valid, result.time_ms,
                                   result.fuel_used);
  }
  result.lap_id = std::move(lap_id);
  return result;
}

// A stored analysis with what tells, without the blobs, whether it is fresh.
struct StoredAnalysis {
  std::string lap_id;
  analysis::LapAnalysis analysis;
  session::LapSummary summary;
  // Only where both blobs would read and the trace is the one that was counted.
  std::optional<int64_t> trace_points;
  int64_t rowid = 0;

  // A dense trace of the lap's own is the best there is, so only an analysis that lacks its
  // length would be worked out again.
  bool is_fresh() const {
    return trace_points && *trace_points > 0 &&
           !is_thin(static_cast<size_t>(*trace_points), summary.time_ms) &&
           !(analysis.length_m < 1);
  }
};

StoreResult<StoredAnalysis> read_stored_analysis(const sqlite::Statement& row) {
  StoredAnalysis stored;
  TRY(row.scan(stored.lap_id, stored.analysis, stored.summary, stored.trace_points, stored.rowid));
  return stored;
}

// Reads the lap again with its blobs, as the first read did before the count was kept.
StoreResult<analysis::LapAnalysis> check_against_blobs(Store& store, StoredAnalysis stored) {
  auto rows = TRY(
      store.query("SELECT lap_id, analysis, data, samples, trace FROM stored_laps WHERE rowid = ?1",
                  stored.rowid));
  std::optional<analysis::LapAnalysis> checked = TRY(rows.read_next(read_fresh_analysis));
  if (!checked) {
    stored.analysis.lap_id = std::move(stored.lap_id);
    return std::move(stored.analysis);
  }
  return *std::move(checked);
}

StoreResult<session::LapSummary> read_traced_lap(const sqlite::Statement& row) {
  const auto text = row.column<std::string>(1);
  if (!text) {
    return fail("lap summary is too large");
  }
  auto summary = TRY(json::read<session::LapSummary>(*text));
  summary.lap_id = TRY(row.column<std::string>(0));
  return summary;
}

}  // namespace

StoreResult<std::optional<StoredLap>> find_lap(Store& store, const analysis::LapPick& pick) {
  // The inner query keeps the blobs out of the sort.
  auto rows = TRY(store.query(R"sql(
      SELECT data, samples, trace FROM stored_laps WHERE rowid = (
        SELECT rowid FROM stored_laps
        WHERE session_id = ?1 AND CASE WHEN ?4 IS NULL THEN lap = ?2 ELSE lap_id = ?4 END
        ORDER BY CASE WHEN ABS(time_ms - ?3) < 0.5 THEN 0 ELSE 1 END, time_ms LIMIT 1))sql",
                              pick.session_id, pick.lap, pick.time_ms, pick.lap_id));
  return rows.read_next(read_lap_row);
}

StoreResult<std::optional<analysis::LapTrace>> load_lap_trace(Store& store,
                                                              const analysis::LapPick& pick) {
  const std::optional<StoredLap> lap = TRY(find_lap(store, pick));
  return lap ? best_trace_of(*lap).trace : std::nullopt;
}

StoreResult<std::optional<LapSamples>> load_lap_samples(Store& store,
                                                        const analysis::LapPick& pick) {
  const std::optional<StoredLap> lap = TRY(find_lap(store, pick));
  auto samples = lap && lap->samples ? decode_lap_samples(*lap->samples) : std::nullopt;
  if (!samples) {
    return std::nullopt;
  }
  return LapSamples{lap->summary.time_ms, *std::move(samples)};
}

StoreResult<std::vector<session::LapSummary>> list_lap_summaries(Store& store,
                                                                 std::string_view session_id) {
  return store.values<session::LapSummary>(
      "SELECT data FROM stored_laps WHERE session_id = ?1 ORDER BY rowid", session_id);
}

StoreResult<std::vector<StoredLap>> list_laps_with_blobs(Store& store,
                                                         std::string_view session_id) {
  auto rows = TRY(store.query(
      "SELECT data, samples, trace FROM stored_laps WHERE session_id = ?1 ORDER BY rowid",
      session_id));
  return rows.read_all(read_lap_row);
}

StoreResult<TracedLaps> list_traced_laps(Store& store, std::string_view session_id) {
  // Unlike a test for NULL, typeof() does not load the blob.
  auto rows = TRY(store.query(R"sql(
      SELECT lap_id, CASE WHEN length(data) <= ?2 THEN data END FROM stored_laps
      WHERE session_id = ?1 AND typeof(trace) <> 'null' ORDER BY rowid LIMIT ?3)sql",
                              session_id, max_summary_length, max_traced_laps + 1));
  TracedLaps traced;
  traced.laps = TRY(rows.read_up_to(max_traced_laps, read_traced_lap));
  traced.truncated = TRY(rows.next());
  return traced;
}

StoreResult<std::vector<analysis::LapAnalysis>> list_lap_analyses(Store& store,
                                                                  std::string_view session_id) {
  // The index `stored_laps_stamped_analyses` holds the analysis and the trace's stamp, and typeof()
  // and length() tell from the row's header what the blobs would read as and how long the trace
  // is: none of it loads a blob.
  auto rows = TRY(store.query(R"sql(
      SELECT lap_id, analysis, data,
             CASE WHEN typeof(samples) IN ('blob', 'null') AND typeof(trace) = 'blob'
                       AND length(trace) = trace_bytes
                  THEN trace_points END,
             rowid
      FROM stored_laps WHERE session_id = ?1 AND analysis IS NOT NULL ORDER BY rowid)sql",
                              session_id));
  std::vector<StoredAnalysis> stored = TRY(rows.read_all(read_stored_analysis));
  std::vector<analysis::LapAnalysis> analyses;
  analyses.reserve(stored.size());
  for (StoredAnalysis& lap : stored) {
    if (lap.is_fresh()) {
      lap.analysis.lap_id = std::move(lap.lap_id);
      analyses.push_back(std::move(lap.analysis));
    } else {
      analyses.push_back(TRY(check_against_blobs(store, std::move(lap))));
    }
  }
  return analyses;
}

StoreStatus count_session_laps(Store& store, std::string_view session_id) {
  return store.execute(R"sql(
      UPDATE sessions SET
        lap_count = (SELECT COUNT(*) FROM stored_laps WHERE session_id = ?1),
        best_lap_ms = (SELECT MIN(time_ms) FROM stored_laps WHERE session_id = ?1 AND valid = 1)
      WHERE id = ?1)sql",
                       session_id);
}

TraceStamp stamp_trace(const std::optional<Bytes>& trace) {
  if (!trace) {
    return {};
  }
  const std::optional<analysis::LapTrace> decoded = analysis::decode_trace_blob(*trace);
  return {decoded ? std::ssize(decoded->time) : 0, std::ssize(*trace)};
}

}  // namespace corvane::storage
