/*
 * Loads two to four stored laps and resamples them at one shared set of points so that they can be
 * compared. A query is validated first, then the laps are read and checked inside one read
 * transaction, and the alignment afterwards works on memory alone. The axis is built from the
 * loaded laps before any of them is aligned. The checks made while loading are what let the later
 * steps dereference the distance and take the last sample without testing again.
 */
#include "storage/multilap.h"

#include <algorithm>
#include <cmath>

#include "analysis/trace_blob.h"
#include "analysis/trace_builder.h"
#include "base/text.h"
#include "storage/lap_times.h"
#include "storage/laps.h"
#include "storage/sqlite/transaction.h"
#include "storage/trace_alignment.h"
#include "storage/trace_checks.h"

namespace corvane::storage::multilap {
namespace {

constexpr size_t min_laps = 2;
constexpr size_t max_laps = 4;
constexpr size_t max_channels = 6;
constexpr size_t max_lap_id_bytes = 512;
constexpr int64_t max_trace_bytes = 4'194'304;
constexpr int axis_steps = 500;

// How far a complete trace may end from the lap's time, and start from the line.
constexpr double end_tolerance_share = 0.05;
// This floor takes over for laps shorter than 2000 ms, where 5% would be less than 100 ms.
constexpr double min_end_tolerance_ms = 100;
constexpr float start_tolerance_share = 0.01F;

struct LoadedLap {
  StoredSession session;
  session::LapSummary summary;
  analysis::LapTrace trace;
};

// The size tests come first, so the quadratic duplicate counts run on short lists. Each count
// includes the element itself, so a result of 1 means distinct.
bool is_valid(const MultiLapQuery& query) {
  const auto is_valid_lap = [&](const LapSelection& lap) {
    return is_plausible_session_id(lap.session_id) && !is_blank(lap.lap_id) &&
           lap.lap_id.size() <= max_lap_id_bytes && std::ranges::count(query.laps, lap) == 1;
  };
  const auto is_valid_channel = [&](const std::string& id) {
    return std::ranges::count(analysis::trace_channels, id) > 0 &&
           std::ranges::count(query.channels, id) == 1;
  };
  return query.laps.size() >= min_laps && query.laps.size() <= max_laps &&
         !query.channels.empty() && query.channels.size() <= max_channels &&
         std::ranges::all_of(query.laps, is_valid_lap) &&
         std::ranges::all_of(query.channels, is_valid_channel);
}

// The lap distance, if it can serve as an axis. The trace must not be empty.
std::optional<std::span<const float>> usable_distance(const analysis::LapTrace& trace) {
  const auto metres = analysis::trace_channel(trace, analysis::lap_distance_channel);
  // Finiteness is tested before order because NaN cannot be sorted meaningfully. Equal neighbours
  // pass, so a car standing still does not disqualify the channel. The size test lets `front` and
  // `back` rely on the trace not being empty.
  const bool usable = metres && metres->size() == trace.time.size() &&
                      std::ranges::all_of(*metres, [](float m) { return std::isfinite(m); }) &&
                      std::ranges::is_sorted(*metres) && metres->front() >= 0 && metres->back() > 0;
  return usable ? metres : std::nullopt;
}

struct LapRow {
  std::string summary;
  Bytes trace;
};

// Any failure to read the row, the store's own included, is reported as the lap's.
StoreResult<LapRow> read_lap_row(Store& store, const LapSelection& lap) {
  // An oversized column comes back as NULL instead of its contents, so it is never copied out. The
  // scan then fails, just as it does for a lap stored without a trace.
  auto rows = store.query(R"sql(
      SELECT CASE WHEN length(data) <= ?3 THEN data END,
             CASE WHEN length(trace) <= ?4 THEN trace END
      FROM stored_laps WHERE session_id = ?1 AND lap_id = ?2)sql",
                          lap.session_id, lap.lap_id, max_summary_length, max_trace_bytes);
  LapRow row;
  if (!rows || !rows->next().value_or(false) || !rows->scan(row.summary, row.trace)) {
    return fail("missing or oversized lap data");
  }
  return row;
}

StoreResult<LoadedLap> load_lap(Store& store, const LapSelection& selection,
                                std::span<const LoadedLap> earlier_laps) {
  LoadedLap lap;
  lap.session = TRY(require_session(store, selection.session_id));
  if (!names_game_car_and_track(lap.session.context)) {
    return fail("lap context must identify game, car and track");
  }
  // Comparing with the first lap is enough, since each earlier lap has already been matched
  // against it. For the first lap the span is empty and there is nothing to compare.
  if (!earlier_laps.empty() &&
      !same_game_car_and_track(earlier_laps.front().session.context, lap.session.context)) {
    return fail("laps must have the same game, car and layout");
  }
  const LapRow row = TRY(read_lap_row(store, selection));
  lap.summary = TRY(json::read<session::LapSummary>(row.summary));
  auto trace = analysis::decode_trace_blob(row.trace);
  if (!trace) {
    return fail("unreadable lap trace");
  }
  lap.trace = *std::move(trace);
  return lap;
}

// Returns the laps in the order of the query, which `load_laps` relies on to pair them with their
// selections. The read transaction makes all of them come from one state of the database.
StoreResult<std::vector<LoadedLap>> load_all(Store& store, const MultiLapQuery& query) {
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  std::vector<LoadedLap> laps;
  size_t decoded_values = 0;
  for (const LapSelection& selection : query.laps) {
    LoadedLap lap = TRY(load_lap(store, selection, laps));
    const std::vector<float>& times = lap.trace.time;
    // The sum runs over all laps, so the limit bounds the whole request and not each trace.
    decoded_values += value_count(lap.trace);
    // The size test must precede `back`, and it also meets the precondition of `usable_distance`
    // below.
    if (decoded_values > max_decoded_values || times.size() < 2 || !runs_forward(times) ||
        times.back() > longest_lap_ms) {
      return fail("invalid or excessive trace data");
    }
    if (query.alignment == MultiLapAlignment::distance && !usable_distance(lap.trace)) {
      return fail("distance alignment requires ordered lap distance");
    }
    laps.push_back(std::move(lap));
  }
  TRY(transaction.commit());
  return laps;
}

double longest_trace_time(std::span<const LoadedLap> laps) {
  float longest = 0;
  for (const LoadedLap& lap : laps) {
    longest = std::max(longest, lap.trace.time.back());
  }
  return longest;
}

std::vector<double> axis_points(double end) {
  std::vector<double> axis;
  for (int i = 0; i <= axis_steps; ++i) {
    // Multiplying before dividing keeps round steps exact: with an end of 95000, point 1 is 95000
    // / 500 = 190. The inclusive loop gives 501 points, both ends among them.
    axis.push_back(i * end / axis_steps);
  }
  return axis;
}

// A 90000 ms lap may have a trace ending up to 4500 ms away from its time, and a 4500 m distance
// may start up to 45 m after the line. Without a usable distance the start is not judged.
bool is_partial(const LoadedLap& lap, std::optional<std::span<const float>> distance) {
  const double time_ms = lap.summary.time_ms;
  const double end_tolerance_ms = std::max(end_tolerance_share * time_ms, min_end_tolerance_ms);
  return has_hole(lap.trace.time) || !is_lap_time(time_ms) ||
         std::abs(lap.trace.time.back() - time_ms) > end_tolerance_ms ||
         (distance && distance->front() > start_tolerance_share * distance->back());
}

AlignedLap align(const LoadedLap& lap, const LapSelection& selection, const MultiLapView& view) {
  const auto distance = usable_distance(lap.trace);
  // Distance points are fractions, so they go with the lap's own length; time points are
  // milliseconds already and go with 1. Dereferencing `distance` relies on `load_all` having
  // refused laps without one in this mode.
  const TraceAlignment alignment =
      view.alignment == MultiLapAlignment::distance
          ? TraceAlignment(lap.trace, *distance, view.axis, distance->back())
          : TraceAlignment(lap.trace, lap.trace.time, view.axis, 1);
  AlignedLap aligned{
      .selection = selection,
      .session = lap.session,
      .summary = lap.summary,
      .length_m = distance ? std::optional<double>(distance->back()) : std::nullopt,
      .partial = is_partial(lap, distance),
      .elapsed_ms = alignment.elapsed_ms(),
  };
  for (const std::string& id : view.channels) {
    aligned.values[id] = alignment.channel(id);
  }
  return aligned;
}

}  // namespace

StoreResult<MultiLapView> load_laps(Store& store, const MultiLapQuery& query) {
  if (!is_valid(query)) {
    return fail("choose 2–4 distinct laps and 1–6 recorded channels");
  }
  const std::vector<LoadedLap> laps = TRY(load_all(store, query));
  const bool by_distance = query.alignment == MultiLapAlignment::distance;
  MultiLapView view{
      .alignment = query.alignment,
      .axis = axis_points(by_distance ? 1 : longest_trace_time(laps)),
      .channels = query.channels,
  };
  // `align` reads the alignment, axis and channels from the view, so those must be set before this
  // loop.
  for (size_t i = 0; i < laps.size(); ++i) {
    view.laps.push_back(align(laps[i], query.laps[i], view));
  }
  return view;
}

}  // namespace corvane::storage::multilap
