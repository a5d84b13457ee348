/*
 * Picks the lap that the live delta runs against and installs it in the session. A mode or a
 * request is turned into a lap record, and the record's samples into a reference line, a fraction
 * table and a thinned trace; the reference in place is replaced only when the line can be built.
 * Samples from outside the session take the same last step through `set_reference_from_samples`,
 * which sets `explicit_reference`. That flag blocks `select_reference` until `request_reference`
 * clears it.
 */
#include "session/reference.h"

#include <algorithm>
#include <utility>

#include "session/track_learning.h"

namespace corvane::session {
namespace {

constexpr float trace_spacing_m = 3.0F;
constexpr size_t mismatch_stations = 120;
constexpr double max_mismatch_m = 12.0;

// The iterators decide which match wins: forward ones give the first in the list, reverse ones the
// last. Laps without samples are passed over, since no line can be built from them. The pointer
// leads into the session's own list and is good only until that list changes.
template <typename Iterator, typename Predicate>
const LapRecord* first_with_samples(Iterator begin, Iterator end, Predicate wanted) {
  const Iterator found =
      std::find_if(begin, end, [&](const LapRecord& lap) { return lap.samples && wanted(lap); });
  return found == end ? nullptr : &*found;
}

const LapRecord* selected_lap(const LiveSession& session) {
  const std::vector<LapRecord>& laps = session.laps;
  // An id outranks a number, and when the id finds nothing the number is not tried.
  if (const std::optional<std::string>& id = session.selected_reference_lap_id) {
    return first_with_samples(laps.begin(), laps.end(),
                              [&](const LapRecord& lap) { return lap.summary.lap_id == *id; });
  }
  if (const std::optional<SelectedLap>& pick = session.selected_reference) {
    return first_with_samples(laps.rbegin(), laps.rend(), [&](const LapRecord& lap) {
      return lap.is_lap(pick->number, pick->time_ms);
    });
  }
  return nullptr;
}

const LapRecord* lap_for_mode(const LiveSession& session, ReferenceMode mode) {
  switch (mode) {
    case ReferenceMode::best:
      return best_lap_with_samples(session.laps);
    case ReferenceMode::previous:
      return first_with_samples(session.laps.rbegin(), session.laps.rend(),
                                [](const LapRecord& lap) { return lap.summary.valid; });
    // Validity is not asked for here, so an invalid lap can be chosen.
    case ReferenceMode::selected:
      return selected_lap(session);
  }
  return nullptr;
}

// Keeps `select_reference` from building the same line again, which would restart the delta and
// raise the revision without a change.
bool is_reference(const LiveSession& session, const LapRecord& lap) {
  return session.reference && session.reference_lap_id == lap.summary.lap_id &&
         lap.is_lap(session.reference->lap, session.reference->lap_time_ms);
}

std::vector<ReferenceTracePoint> thinned_trace(std::span<const LapSample> samples) {
  std::vector<ReferenceTracePoint> points;
  float kept_at_m = 0;
  for (const LapSample& sample : samples) {
    // The spacing counts from the last point kept, not from the last sample: of 0, 1.5, 2.9, 3.1,
    // 6.0 and 6.2 m, those at 0, 3.1 and 6.2 stay, as 6.0 is only 2.9 past 3.1.
    if (points.empty() || sample.distance_m - kept_at_m >= trace_spacing_m) {
      kept_at_m = sample.distance_m;
      points.push_back({
          .x = sample.x,
          .z = sample.z,
          .speed = sample.speed,
          .throttle = sample.throttle,
          .brake = sample.brake,
          // The drawing knows no reverse; it shows it as neutral.
          .gear = static_cast<uint8_t>(std::max<int8_t>(sample.gear, 0)),
          .t = sample.elapsed_ms,
      });
    }
  }
  return points;
}

// Carries the car's place over to the new line, so that the delta goes on in mid-lap.
void restart_delta(RunningLap& lap, const DeltaReference& reference) {
  lap.live_delta = {};
  // Progress is a share of the lap, so 0.5 on a line of 4000 m puts the car at 2000 m. NaN fails
  // both comparisons and sets no place.
  if (lap.progress && *lap.progress >= 0.0 && *lap.progress <= 1.0) {
    lap.live_delta.reference_distance_m = *lap.progress * reference.line.length();
  }
}

std::optional<ReferenceUpdated> build_reference(LiveSession& session, int32_t lap,
                                                std::span<const LapSample> samples,
                                                double lap_time_ms) {
  // Built before the session is touched, so that a failure leaves the old line, trace and sector
  // times together.
  std::optional<DeltaReference> reference = reference_line(lap, samples, lap_time_ms);
  if (!reference) {
    return std::nullopt;
  }
  reference->fraction_table = reference_fraction_table(samples, lap_time_ms);
  // Reads the new line's length, so it must run before the reference is moved away.
  restart_delta(session.lap, *reference);
  session.last_timing_sample.reset();
  session.reference = std::move(reference);
  session.reference_trace = thinned_trace(samples);
  // Works from the reference held by the session, so the new one must be stored by now.
  recompute_sector_times(session.sectors, session.reference);
  ++session.revision;
  return ReferenceUpdated{.lap = lap, .time_ms = lap_time_ms};
}

}  // namespace

std::optional<ReferenceUpdated> select_reference(LiveSession& session, ReferenceMode mode) {
  if (session.explicit_reference) {
    return std::nullopt;
  }
  session.reference_mode = mode;
  const LapRecord* lap = lap_for_mode(session, mode);
  if (lap == nullptr || !lap->samples || is_reference(session, *lap)) {
    return std::nullopt;
  }
  const std::optional<ReferenceUpdated> update =
      build_reference(session, lap->summary.number, *lap->samples, lap->summary.time_ms);
  if (update) {
    // The id changes only together with the reference, because `is_reference` compares both.
    session.reference_lap_id = lap->summary.lap_id;
  }
  return update;
}

std::optional<ReferenceUpdated> request_reference(LiveSession& session, ReferenceMode mode,
                                                  std::optional<SelectedLap> lap,
                                                  std::optional<std::string> lap_id) {
  session.selected_reference = lap;
  session.selected_reference_lap_id = std::move(lap_id);
  // Must be cleared before the call, which returns at once while the flag is set.
  session.explicit_reference = false;
  return select_reference(session, mode);
}

Result<ReferenceUpdated> set_reference_from_samples(LiveSession& session, int32_t lap,
                                                    std::span<const LapSample> samples,
                                                    double lap_time_ms) {
  if (!session.track_line) {
    return fail("reference.needTrack");
  }
  const std::optional<track::TrackLine> line = driven_line(samples);
  // The negated comparison also refuses a mismatch that is NaN, and one of exactly 12 m.
  if (!line ||
      !(track::line_mismatch(*session.track_line, *line, mismatch_stations) < max_mismatch_m)) {
    return fail("reference.otherTrack");
  }
  const std::optional<ReferenceUpdated> update =
      build_reference(session, lap, samples, lap_time_ms);
  if (!update) {
    return fail("reference.invalid");
  }
  session.explicit_reference = true;
  session.reference_mode = ReferenceMode::selected;
  session.selected_reference.reset();
  session.selected_reference_lap_id.reset();
  // The old id belongs to the lap just replaced and would otherwise be paired with the stored one.
  session.reference_lap_id.reset();
  return *update;
}

}  // namespace corvane::session
