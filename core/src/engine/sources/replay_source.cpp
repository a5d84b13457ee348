/*
 * Plays a recording by handing out spans of its records as their time comes. Two things describe
 * the play head: `next_`, the first record not handed out, and an anchor from which the position
 * is computed on demand. Play, pause, speed changes and seeks move the anchor, while take_due()
 * and seek() move `next_` through advance_to().
 */
#include "engine/sources/replay_source.h"

#include <algorithm>
#include <cmath>

namespace corvane::engine {

Result<ReplaySource> ReplaySource::load(const std::string& path) {
  recorder::LoadedRecording recording = TRY(recorder::read_recording(path));
  // duration_ms() reads the last record, so a source without records must not come into being.
  if (recording.records.empty()) {
    return fail("the recording is empty");
  }
  return ReplaySource(path, std::move(recording));
}

source::ReplayStatus ReplaySource::status(Instant now) const {
  return {.path = path_,
          .playing = playing_,
          .speed = speed_,
          .position_ms = position_ms(now),
          .duration_ms = duration_ms()};
}

void ReplaySource::play(Instant now) {
  anchor_at(position_ms(now), now);
  playing_ = true;
}

void ReplaySource::pause(Instant now) {
  anchor_at(position_ms(now), now);
  playing_ = false;
}

void ReplaySource::set_speed(double speed, Instant now) {
  // Anchoring before the change banks the time played at the old speed: 10 s at double speed from
  // the start stay 20,000 ms. Otherwise the new speed would count for those 10 s too.
  anchor_at(position_ms(now), now);
  speed_ = std::clamp(speed, min_speed, max_speed);
}

ReplaySource::Records ReplaySource::take_due(Instant now) {
  if (!playing_) {
    return {};
  }
  // The maximum keeps the index from falling behind `next_`, where the unsigned length of the span
  // would wrap.
  const Records due = advance_to(std::max(next_, count_until(position_ms(now))));
  if (at_end()) {
    pause(now);
  }
  return due;
}

ReplaySource::Jump ReplaySource::seek(double target_ms, Instant now) {
  // A position that is not a number would pass the clamp and stay the replay's for good.
  if (std::isnan(target_ms)) {
    return {};
  }
  const double target = std::clamp(target_ms, 0.0, duration_ms());
  const size_t index = count_until(target);
  anchor_at(target, now);
  // Records cannot be undone, so going back replays from the first. With 500 handed out, a seek to
  // index 200 gives records 0 to 199 for a new session; a seek to 700 gives 500 to 699 for the
  // running one.
  if (index < next_) {
    next_ = 0;
  }
  const Jump jump{.from_start = next_ == 0, .records = advance_to(index)};
  if (at_end()) {
    pause(now);
  }
  return jump;
}

double ReplaySource::position_ms(Instant now) const {
  const double played_ms = playing_ ? elapsed_ms(anchor_, now) * speed_ : 0;
  return std::min(anchor_ms_ + played_ms, duration_ms());
}

void ReplaySource::anchor_at(double position_ms, Instant now) {
  anchor_ms_ = position_ms;
  anchor_ = now;
}

size_t ReplaySource::count_until(double time_ms) const {
  const auto& records = recording_.records;
  // Needs the records in order of time. A record at exactly `time_ms` counts: times 0, 16 and 33
  // give 2 for 16.
  const auto later = std::ranges::partition_point(
      records, [&](const recorder::RecordingRecord& record) { return record.time_ms <= time_ms; });
  return static_cast<size_t>(later - records.begin());
}

ReplaySource::Records ReplaySource::advance_to(size_t index) {
  const size_t first = std::exchange(next_, index);
  return Records(recording_.records).subspan(first, index - first);
}

}  // namespace corvane::engine
