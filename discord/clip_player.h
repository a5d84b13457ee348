#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "discord/clip_audio.h"

// The clips of one call: a queue that plays its tracks one after another, and clips started at
// once beside it. The clock takes one mixed frame every 20 ms; the session adds and stops tracks.
namespace corvane::discord_bot {

enum class PlayMode { play, end };

struct TrackState {
  PlayMode mode = PlayMode::play;
  uint64_t position_ms = 0;
  float volume = 1.0f;
};

// What the session keeps of a track it started: its state while the call holds it.
class Track {
 public:
  Track(std::string name, std::vector<int16_t> samples, float volume)
      : name(std::move(name)), samples(std::move(samples)), volume(volume) {}

  const std::string name;
  const std::vector<int16_t> samples;
  float volume;
  size_t played = 0;
  bool stopped = false;
};

class ClipPlayer {
 public:
  // Plays beside everything else.
  std::shared_ptr<Track> play_now(std::string name, std::vector<int16_t> samples, float volume);
  std::shared_ptr<Track> enqueue(std::string name, std::vector<int16_t> samples, float volume);
  // Stops and drops every queued track, the playing one included.
  void stop_queue();
  // Nothing once the call has let the track go.
  std::optional<TrackState> state(const std::shared_ptr<Track>& track) const;

  // The next 20 ms; false when nothing plays, and the frame is then silence.
  bool mix(CallFrame& frame);

 private:
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<Track>> queue_;
  std::list<std::shared_ptr<Track>> at_once_;
};

}  // namespace corvane::discord_bot
