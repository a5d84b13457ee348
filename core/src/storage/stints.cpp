/*
 * Works out a session's stints from its stored laps in a single pass in rowid order. For each row,
 * `PitSignalReader` looks for the pit lane in the lap's trace, then `add_lap` extends the last
 * stint or opens another and decides whether the lap is excluded. That decision looks back at the
 * lap before, so the order of the rows matters. Figures follow once every lap has its place. A pit
 * signal may be true, false or unknown, and the result keeps unknown apart from false.
 */
#include "storage/stints.h"

#include <algorithm>
#include <cmath>

#include "analysis/trace_blob.h"
#include "base/numbers.h"
#include "session/lap_statistics.h"
#include "storage/sessions.h"
#include "storage/trace_checks.h"

namespace corvane::storage::stints {
namespace {

constexpr size_t max_laps = 500;
constexpr size_t max_trace_bytes = 262'144;
// Room for 32 traces of the largest size: 32 × 262,144 = 8,388,608.
constexpr size_t max_total_trace_bytes = 8'388'608;

// How much of a lap, in points and in time, a trace must cover to rule out a visit to the pits.
constexpr double min_coverage = 0.9;

// Point count and last time are tested separately, since a dense trace may still stop early: for a
// lap of 90,000 ms, one that ends at 80,000 falls short of the 81,000 needed. The test for empty
// `times` must stay ahead of `back()`.
bool covers_lap(std::span<const float> times, double lap_time_ms) {
  const double expected_points = lap_time_ms / 1000 * analysis::trace_rate_hz;
  return is_lap_time(lap_time_ms) && !times.empty() &&
         static_cast<double>(times.size()) >= expected_points * min_coverage &&
         runs_forward(times) && !has_hole(times) && times.back() >= min_coverage * lap_time_ms;
}

// A single 1 proves a visit even in a fragment of a trace, while its absence counts only over a
// whole lap. A value that is neither 0 nor 1, such as NaN, leaves the answer open.
std::optional<bool> trace_pit_signal(const analysis::LapTrace& trace, double lap_time_ms) {
  const auto flags = analysis::trace_channel(trace, "flags.inPitLane");
  if (!flags) {
    return std::nullopt;
  }
  if (std::ranges::find(*flags, 1.0F) != flags->end()) {
    return true;
  }
  const bool always_out = std::ranges::all_of(*flags, [](float flag) { return flag == 0; });
  return always_out && covers_lap(trace.time, lap_time_ms) ? std::optional(false) : std::nullopt;
}

// Reads the pit signal of one lap after another, until a request's share of traces is used up.
class PitSignalReader {
 public:
  // `trace` is absent when the lap has none, or one too large to fetch.
  std::optional<bool> read(size_t trace_bytes, const std::optional<Bytes>& trace,
                           double lap_time_ms) {
    // A trace turned away here uses up none of the share, so a smaller one after it may still be
    // read. Values are counted only after decoding, so the last trace decoded may carry their
    // total past its limit.
    if (trace_bytes > max_trace_bytes || bytes_read_ + trace_bytes > max_total_trace_bytes ||
        values_decoded_ >= max_decoded_values) {
      limited_ = true;
      return std::nullopt;
    }
    // Counted before decoding, so a blob that does not decode uses up its share too.
    bytes_read_ += trace_bytes;
    const auto decoded = trace ? analysis::decode_trace_blob(*trace) : std::nullopt;
    if (!decoded) {
      return std::nullopt;
    }
    values_decoded_ += value_count(*decoded);
    return trace_pit_signal(*decoded, lap_time_ms);
  }

  bool limited() const { return limited_; }

 private:
  size_t bytes_read_ = 0;
  size_t values_decoded_ = 0;
  bool limited_ = false;
};

std::optional<LapExclusion> exclusion_of(const session::LapSummary& lap, bool in_pit,
                                         bool after_pit) {
  if (in_pit) {
    return LapExclusion::pit;
  }
  if (after_pit) {
    return LapExclusion::out_lap;
  }
  // A reason is enough by itself, even on a lap marked valid.
  if (!lap.valid || lap.invalid_reason) {
    return LapExclusion::invalid;
  }
  if (lap.estimated) {
    return LapExclusion::estimated;
  }
  if (!is_lap_time(lap.time_ms) || lap.time_ms > longest_lap_ms) {
    return LapExclusion::time;
  }
  return std::nullopt;
}

void add_lap(std::vector<Stint>& stints, const session::LapSummary& summary,
             std::optional<bool> in_pit) {
  bool after_pit = false;
  if (stints.empty()) {
    stints.push_back({.boundary = StintBoundary::start});
  } else {
    // Each stint gets a lap as soon as it is pushed, so `laps.back()` exists. The reference points
    // into `stints` and must not be used after the `push_back` calls below, which may move its
    // elements.
    const StintLap& previous = stints.back().laps.back();
    // Laps in a row with a pit signal stay in one stint; the next lap without one, unknown
    // included, is the out lap.
    after_pit = previous.in_pit == true && in_pit != true;
    // A repeated or falling number is a gap too. A gap outranks the pit as the boundary, but the
    // lap is still excluded as an out lap. The sum is 64-bit so that the largest `int32_t` cannot
    // overflow.
    if (summary.number != int64_t{previous.number} + 1) {
      stints.push_back({.boundary = StintBoundary::gap});
    } else if (after_pit) {
      stints.push_back({.boundary = StintBoundary::pit});
    }
  }
  stints.back().laps.push_back({
      .lap_id = summary.lap_id,
      .number = summary.number,
      .time_ms = is_lap_time(summary.time_ms) ? std::optional(summary.time_ms) : std::nullopt,
      .in_pit = in_pit,
      .excluded = exclusion_of(summary, in_pit == true, after_pit),
      .fuel_used = summary.fuel_used >= 0.0 ? if_finite(*summary.fuel_used) : std::nullopt,
  });
}

void work_out_figures(Stint& stint) {
  std::vector<double> eligible_times;
  double fuel_used = 0;
  for (const StintLap& lap : stint.laps) {
    // Counts times before the median filter, so `eligible_laps` may exceed the number of laps
    // behind the figures.
    if (!lap.excluded && lap.time_ms) {
      eligible_times.push_back(*lap.time_ms);
    }
    if (lap.in_pit) {
      ++stint.pit_known_laps;
    }
    if (lap.fuel_used) {
      ++stint.fuel_laps;
      fuel_used += *lap.fuel_used;
    }
  }
  stint.eligible_laps = eligible_times.size();
  stint.figures = lap_time_figures(session::times_near_median(eligible_times));
  // No fuel readings gives no total, which differs from a total of 0.
  stint.fuel_used = stint.fuel_laps > 0 ? if_finite(fuel_used) : std::nullopt;
}

}  // namespace

StoreResult<SessionStints> session_stints(Store& store, std::string_view session_id) {
  const std::optional<StoredSession> stored = TRY(get_session(store, session_id));
  if (!stored) {
    return fail(no_rows);
  }
  SessionStints result{.fuel_unit = stored->context.fuel_unit};

  // An oversized trace comes back as null but with its true length, which is how the reader knows
  // to report a limit.
  auto rows = TRY(store.query(R"sql(
      SELECT lap_id, data, COALESCE(length(trace), 0), CASE WHEN length(trace) <= ?2 THEN trace END
      FROM stored_laps WHERE session_id = ?1 ORDER BY rowid LIMIT ?3)sql",
                              session_id, max_trace_bytes, max_laps + 1));
  PitSignalReader pit_signals;
  // The count is tested first, so the loop never fetches row 501; the `next()` after it does, and
  // so tells whether laps were left out.
  for (size_t count = 0; count < max_laps && TRY(rows.next()); ++count) {
    std::string lap_id;
    session::LapSummary summary;
    size_t trace_bytes = 0;
    std::optional<Bytes> trace;
    TRY(rows.scan(lap_id, summary, trace_bytes, trace));
    summary.lap_id = std::move(lap_id);
    add_lap(result.stints, summary, pit_signals.read(trace_bytes, trace, summary.time_ms));
  }
  result.truncated = TRY(rows.next());
  result.trace_limited = pit_signals.limited();

  std::ranges::for_each(result.stints, work_out_figures);
  return result;
}

}  // namespace corvane::storage::stints
