/*
 * Carries a lap from the line into the session's lap list. `close_lap` summarises the running lap
 * and parks it as pending, `await_official_time` checks whether the game has told its time or the
 * wait is over, and `complete_lap` settles the time and derives the rest from it. The steps of
 * completion build on each other: the last verdict and the analysis need the final time, and old
 * laps are released only once the reference has been chosen.
 */
#include "session/lap_completion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/analyze_lap.h"
#include "base/numbers.h"
#include "base/uuid.h"
#include "session/lap_progress.h"
#include "session/reference.h"
#include "session/track_learning.h"

namespace corvane::session {
namespace {

constexpr double official_time_wait_ms = 2000.0;
constexpr double min_valid_lap_ms = 5000.0;
constexpr double drift_lap_share = 0.35;
constexpr size_t newest_laps_with_trace = 2;
constexpr size_t newest_laps_with_samples = 12;

// Keeps the first reason given, so the order of the calls decides which one is shown.
void invalidate(LapSummary& summary, std::string_view reason) {
  if (summary.valid) {
    summary.valid = false;
    summary.invalid_reason = reason;
  }
}

LapSummary summarise(const RunningLap& lap, int32_t number, const games::SessionInput& input) {
  // At least 1, so a lap without samples gets 0 percent rather than a division by zero.
  const auto samples = static_cast<double>(std::max<uint64_t>(lap.pedals.samples, 1));
  LapSummary summary;
  summary.lap_id = new_uuid();
  summary.number = number;
  summary.time_ms = lap.elapsed_ms;
  summary.estimated = true;
  summary.avg_speed = finite_or(lap.distance_m / (lap.elapsed_ms / 1000.0), 0.0);
  summary.max_speed = lap.max_speed;
  summary.full_throttle_pct = 100.0 * static_cast<double>(lap.pedals.full_throttle) / samples;
  summary.braking_pct = 100.0 * static_cast<double>(lap.pedals.braking) / samples;
  summary.coasting_pct = 100.0 * static_cast<double>(lap.pedals.coasting) / samples;
  summary.off_track_events = lap.off_track_events;
  summary.rewinds = lap.rewinds;
  summary.drift = lap.pedals.samples > 0 && lap.drift_samples / samples >= drift_lap_share;
  // An empty drop compares as less than any number, so it fails this test just as a negative one
  // does.
  if (const std::optional<double> drop = lap.fuel_drop(input); drop >= 0.0) {
    summary.fuel_used = drop;
  }

  summary.valid = true;
  if (lap.partial) {
    invalidate(summary, invalid_reason::partial_lap);
  } else if (lap.invalidated_by_game) {
    invalidate(summary, invalid_reason::by_the_game);
  } else if (summary.drift) {
    invalidate(summary, invalid_reason::drift);
  }
  return summary;
}

// A numbered time must carry this lap's number. On a mismatch the bare time is tried, but that is
// ignored when the game requires the number.
std::optional<double> official_time(const PendingLap& pending, const games::SessionInput& input) {
  if (input.official_last_lap) {
    const auto [number, time_ms] = *input.official_last_lap;
    if (number == pending.record.summary.number && std::isfinite(time_ms) && time_ms > 0.0) {
      return time_ms;
    }
  }
  // A bare last-lap time belongs to this lap only once it has changed.
  if (!input.official_lap_identity_required && input.last_lap_ms > 0 &&
      input.last_lap_ms != pending.game_last_lap_ms) {
    return input.last_lap_ms;
  }
  return std::nullopt;
}

// Stretches the lap's samples and trace so that they end at the official time.
void adopt_official_time(LapRecord& lap, double official_ms) {
  const double own_ms = std::exchange(lap.summary.time_ms, official_ms);
  lap.summary.estimated = false;
  // A lap measured at 83,000 ms with an official 83,456 stretches by about 1.0055, which moves a
  // sample at 41,500 to about 41,728. A lap of 0 ms has no finite ratio: it takes the official
  // time and leaves its samples as they are.
  const auto stretch = static_cast<float>(official_ms / own_ms);
  if (!std::isfinite(stretch) || stretch <= 0.0F) {
    return;
  }
  if (lap.samples) {
    for (LapSample& sample : *lap.samples) {
      sample.elapsed_ms *= stretch;
    }
  }
  if (lap.trace) {
    for (float& time_ms : lap.trace->time) {
      time_ms *= stretch;
    }
  }
}

// The last verdict on a lap, which only its final time can give.
void settle_time(LapRecord& lap, std::optional<double> official_ms) {
  if (official_ms) {
    adopt_official_time(lap, *official_ms);
  }
  // Judged on the settled time: 4900 ms measured but 5100 official is long enough.
  if (lap.summary.time_ms < min_valid_lap_ms) {
    invalidate(lap.summary, invalid_reason::too_short);
  }
}

void analyse(LapRecord& lap) {
  if (!lap.trace) {
    return;
  }
  const LapSummary& summary = lap.summary;
  lap.analysis = analysis::analyze_lap(*lap.trace, static_cast<uint32_t>(summary.number),
                                       summary.valid, summary.time_ms, summary.fuel_used);
  lap.analysis->lap_id = summary.lap_id;
}

bool may_serve_as_reference(const LiveSession& session, const LapRecord* best,
                            const LapRecord& lap) {
  const std::optional<DeltaReference>& reference = session.reference;
  const std::optional<SelectedLap>& selected = session.selected_reference;
  return (best != nullptr && lap.is_lap(best->summary.number, best->summary.time_ms)) ||
         (reference && lap.is_lap(reference->lap, reference->lap_time_ms)) ||
         (selected && lap.is_lap(selected->number, selected->time_ms));
}

// Bounds the session's memory however long it runs.
void release_old_laps(LiveSession& session) {
  // Looked up before the loop, while the laps still have their samples.
  const LapRecord* best = best_lap_with_samples(session.laps);
  size_t newer_laps = session.laps.size();
  for (LapRecord& lap : session.laps) {
    --newer_laps;
    // With 16 laps, the first has 15 newer ones. Laps 1 to 14 lose their traces, and laps 1 to 4
    // their samples unless one of them may serve as the reference.
    if (newer_laps >= newest_laps_with_trace) {
      lap.trace.reset();
    }
    if (newer_laps >= newest_laps_with_samples && !may_serve_as_reference(session, best, lap)) {
      lap.samples.reset();
      lap.summary.has_samples = false;
    }
  }
}

}  // namespace

void close_lap(LiveSession& session, const Tick& tick, int32_t number, SessionUpdates& updates) {
  RunningLap& lap = session.lap;
  LapRecord record;
  record.summary = summarise(lap, number, tick.input);
  record.summary.sector_times = session.sectors.finish_lap(record.summary.valid, lap.elapsed_ms);
  if (!lap.samples.empty()) {
    record.samples = std::exchange(lap.samples, {});
  }
  record.trace = analysis::finish_trace(lap.trace);
  record.summary.has_samples = record.samples.has_value();
  record.summary.has_trace = record.trace.has_value();

  // Must come before the assignment below, which would overwrite a lap that still waits. That lap
  // gets no official time and stays estimated.
  complete_lap(session, std::nullopt, tick.settings, updates);
  // `game_last_lap_ms` records the time shown so far, so that `official_time` can tell a new one
  // from it.
  session.pending_lap = PendingLap{
      .record = std::move(record),
      .surfaces = std::exchange(lap.surfaces, {}),
      .progress_origin = std::exchange(lap.progress_origin, {}),
      .since_ms = tick.now_ms,
      .game_last_lap_ms = session.game_last_lap_ms,
  };
}

void await_official_time(LiveSession& session, const Tick& tick, SessionUpdates& updates) {
  if (!session.pending_lap) {
    return;
  }
  const std::optional<double> official_ms = official_time(*session.pending_lap, tick.input);
  if (official_ms || tick.now_ms - session.pending_lap->since_ms >= official_time_wait_ms) {
    complete_lap(session, official_ms, tick.settings, updates);
  }
}

void complete_lap(LiveSession& session, std::optional<double> official_ms, const Settings& settings,
                  SessionUpdates& updates) {
  // Taking the lap out first means that a second call finds nothing and returns.
  std::optional<PendingLap> pending = std::exchange(session.pending_lap, std::nullopt);
  if (!pending) {
    return;
  }
  LapRecord& lap = session.laps.emplace_back(std::move(pending->record));
  settle_time(lap, official_ms);
  analyse(lap);
  session.statistics.reset();
  updates.emplace_back(LapCompleted{.session_id = session.session_id, .lap = lap.summary});

  learn_track(session, lap, pending->surfaces, settings, updates);
  settle_lap_progress(session, lap, pending->progress_origin);
  if (const std::optional<ReferenceUpdated> update =
          select_reference(session, settings.reference_mode)) {
    updates.emplace_back(*update);
  }
  // Runs after `select_reference`, so that a lap just chosen is among those that keep their
  // samples.
  release_old_laps(session);
  ++session.revision;
}

}  // namespace corvane::session
