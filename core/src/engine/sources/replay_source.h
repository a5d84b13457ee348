#pragma once

#include <span>
#include <string>

#include "base/clock.h"
#include "recorder/reader.h"
#include "source/status.h"

namespace corvane::engine {

// A recording in memory with its play head. Spans of records last as long as the source.
class ReplaySource {
 public:
  using Records = std::span<const recorder::RecordingRecord>;

  static constexpr double min_speed = 0.1;
  static constexpr double max_speed = 8.0;

  // The replay stands at its start, paused.
  static Result<ReplaySource> load(const std::string& path);

  games::GameId game() const { return recording_.meta.game; }
  // Only the part before the damage plays.
  bool damaged() const { return recording_.damaged; }
  bool playing() const { return playing_; }
  bool at_end() const { return next_ >= recording_.records.size(); }
  source::ReplayStatus status(Instant now) const;

  void play(Instant now);
  void pause(Instant now);
  void set_speed(double speed, Instant now);

  // The records whose time has come since the last call. After the last one the replay pauses.
  Records take_due(Instant now);

  // What brings a session to the place of a seek.
  struct Jump {
    // The records start with the recording's first, so they belong in a new session.
    bool from_start = false;
    Records records;
  };

  // Moved to its end, a replay has handed out every record and stands paused there, as it does
  // when it plays to the end.
  Jump seek(double target_ms, Instant now);

 private:
  ReplaySource(std::string path, recorder::LoadedRecording recording)
      : path_(std::move(path)), recording_(std::move(recording)) {}

  double duration_ms() const { return recording_.records.back().time_ms; }
  double position_ms(Instant now) const;
  void anchor_at(double position_ms, Instant now);
  size_t count_until(double time_ms) const;
  Records advance_to(size_t index);

  std::string path_;
  recorder::LoadedRecording recording_;
  // The first record not handed out yet.
  size_t next_ = 0;
  // The play head stood at `anchor_ms_` at the instant `anchor_`.
  double anchor_ms_ = 0;
  Instant anchor_;
  double speed_ = 1;
  bool playing_ = false;
};

}  // namespace corvane::engine
