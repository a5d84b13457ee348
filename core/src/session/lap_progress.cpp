/*
 * Turns each tick into a reading of lap progress and delta, and later rewrites the progress column
 * of a finished lap's trace. A reading is measured afresh or taken over from the previous frame,
 * then the game's own figures fill its gaps, and the result drives the sector timer. While the lap
 * runs, its progress origin notes whether progress came from the track's line or from elsewhere.
 * Settling the lap reads that note to decide whether the trace must be measured again.
 */
#include "session/lap_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/trace_builder.h"

namespace corvane::session {
namespace {

constexpr double delta_smoothing = 0.35;
constexpr std::string_view progress_channel = "timing.lapProgress";

// The track whose line measures progress.
std::optional<std::string_view> line_track(const LiveSession& session) {
  if (!session.current_track || !session.track_line) {
    return std::nullopt;
  }
  return session.current_track->id;
}

// The first source that applies decides the whole reading: the reference by lap fraction, then the
// reference by position, then the track's line. Only the line gives progress without a delta.
DeltaReading measure(LiveSession& session, const Tick& tick) {
  RunningLap& lap = session.lap;
  const std::optional<DeltaReference>& reference = session.reference;
  if (reference && reference->fraction_table && tick.input.prefer_lap_fraction) {
    // A missing fraction ends the measurement here, even if a position is known. The caller then
    // fills in the game's delta and, while driving, holds the last progress.
    if (!tick.input.lap_fraction) {
      return {};
    }
    lap.progress_origin.beside_track = true;
    return delta_by_fraction(lap.live_delta, *reference, *tick.input.lap_fraction, lap.elapsed_ms,
                             tick.now_ms, delta_smoothing);
  }

  const std::optional<track::Point> position = tick.position();
  if (position && reference) {
    lap.progress_origin.beside_track = true;
    return delta_by_position(lap.live_delta, *reference, *position, lap.elapsed_ms, tick.now_ms,
                             delta_smoothing);
  }
  DeltaReading reading;
  // This is noted even when there is no line to measure on. The origin then receives an empty
  // track, so a stretch driven before the track was known is not mistaken for measured progress.
  if (position) {
    lap.progress_origin.measured_on(line_track(session));
  }
  if (position && session.track_line) {
    reading.progress =
        follow_line(*session.track_line, *position, lap.last_line_distance, lap.line_search);
  }
  return reading;
}

DeltaReading previous_reading(const normalized::NormalizedFrame& frame) {
  DeltaReading reading;
  reading.delta_ms = normalized::value_at(frame, slot::delta_live);
  reading.progress = normalized::value_at(frame, slot::timing_lap_progress);
  reading.trend_ms_per_s = normalized::value_at(frame, slot::delta_trend);
  return reading;
}

void fill_in_from_game(DeltaReading& reading, const games::SessionInput& input,
                       ProgressOrigin& origin) {
  // An empty optional compares as less than any number, so a missing fraction fails the first
  // test. A fraction such as 1.02 fails the second and is ignored, not clamped.
  if (!reading.progress && input.lap_fraction >= 0.0 && input.lap_fraction <= 1.0) {
    reading.progress = input.lap_fraction;
    origin.beside_track = true;
  }
  if (!reading.delta_ms) {
    reading.delta_ms = input.game_delta_ms;
  }
}

// The progress at each point of the trace, on `line`. Where the car cannot be placed, the last
// progress known holds, as it does while driving.
std::vector<float> progress_along(const track::TrackLine& line, const analysis::LapTrace& trace,
                                  LineSearch search) {
  std::vector<float> progress(trace.time.size(), std::numeric_limits<float>::quiet_NaN());
  const auto xs = analysis::trace_channel(trace, "motion.position.x");
  const auto zs = analysis::trace_channel(trace, "motion.position.z");
  if (!xs || !zs) {
    return progress;
  }
  // The place found for one point guides the search for the next. It is local, so measuring an old
  // trace leaves the running lap's place on the line alone.
  std::optional<double> place_m;
  std::optional<double> known;
  for (size_t point = 0; point < progress.size(); ++point) {
    const track::Point position{(*xs)[point], (*zs)[point]};
    if (std::isfinite(position.x) && std::isfinite(position.z)) {
      if (const std::optional<double> measured = follow_line(line, position, place_m, search)) {
        known = measured;
      }
    }
    // Points before the first successful placement stay NaN. If the first two points cannot be
    // placed, the third gives 0.01 and the fourth is lost, the column reads NaN, NaN, 0.01, 0.01.
    if (known) {
      progress[point] = static_cast<float>(*known);
    }
  }
  return progress;
}

// A name that is not in the catalogue yields the catalogue's size, one past the last valid index.
size_t catalogue_index(std::string_view channel) {
  return static_cast<size_t>(std::ranges::find(analysis::trace_channels, channel) -
                             analysis::trace_channels.begin());
}

// Puts the column where the trace builder would have, or leaves it out when it holds no value.
void replace_progress(analysis::LapTrace& trace, std::vector<float> progress) {
  std::vector<analysis::TraceChannel>& channels = trace.channels;
  // The old column goes first, so the early return below leaves the trace without progress. An
  // empty `progress` takes that path too.
  std::erase_if(channels, [](const auto& channel) { return channel.name == progress_channel; });
  if (std::ranges::none_of(progress, [](float value) { return std::isfinite(value); })) {
    return;
  }
  const size_t wanted = catalogue_index(progress_channel);
  // The column goes before the first channel that the catalogue lists later. With a wanted index
  // of 4 and channels at 1, 3 and 7, it lands before 7; with none later it is appended. Names
  // outside the catalogue are passed over.
  const auto later = std::ranges::find_if(channels, [wanted](const auto& channel) {
    const size_t index = catalogue_index(channel.name);
    return index < analysis::trace_channels.size() && index > wanted;
  });
  channels.insert(later, {std::string(progress_channel), std::move(progress)});
}

}  // namespace

DeltaReading follow_progress(LiveSession& session, const Tick& tick,
                             const normalized::NormalizedFrame& frame, bool new_timing) {
  RunningLap& lap = session.lap;
  DeltaReading reading;
  if (tick.running()) {
    reading = new_timing ? measure(session, tick) : previous_reading(frame);
    fill_in_from_game(reading, tick.input, lap.progress_origin);
  }
  // The old progress is held only while driving. Otherwise an empty reading clears the lap's
  // progress below.
  if (tick.driving() && !reading.progress) {
    reading.progress = lap.progress;
  }
  lap.progress = reading.progress;
  if (reading.progress && session.sectors.pass(*reading.progress, !lap.partial, lap.elapsed_ms)) {
    ++session.revision;
  }
  return reading;
}

void settle_lap_progress(const LiveSession& session, LapRecord& lap, const ProgressOrigin& origin) {
  const std::optional<std::string_view> track = line_track(session);
  // The track must match and the line must have been the same throughout; a matching id alone is
  // not enough.
  const bool measured_on_track = track && origin.track_id == track && origin.one_line;
  if (!lap.trace || origin.beside_track || measured_on_track || (!track && !origin.track_id)) {
    return;
  }
  std::vector<float> progress;
  if (session.track_line) {
    // A partial lap may begin anywhere, so its first point is sought on the whole line. Other laps
    // begin at the line, where a search near the start suffices. A lap without an invalid reason
    // compares unequal and counts among those.
    const bool from_the_line = lap.summary.invalid_reason != invalid_reason::partial_lap;
    progress = progress_along(*session.track_line, *lap.trace,
                              from_the_line ? LineSearch::near_start : LineSearch::whole_line);
  }
  replace_progress(*lap.trace, std::move(progress));
}

}  // namespace corvane::session
