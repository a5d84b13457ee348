/*
 * Mixes the clips of a call into 20 ms frames: the front track of the queue and the tracks started
 * at once are summed as floats, then bent into 16 bits. The mutex guards both lists and also the
 * progress and stop mark of the tracks in them, so other threads should read those through
 * state().
 */
#include "discord/clip_player.h"

#include <algorithm>
#include <cmath>

namespace corvane::discord_bot {
namespace {

// Soft clipping: linear to 3/4 of full scale, then bent towards full scale.
int16_t soft_clip(float value) {
  constexpr float knee = 24'576.0f;
  constexpr float room = 32'767.0f - knee;
  const float size = std::fabs(value);
  if (size <= knee) {
    return static_cast<int16_t>(std::lrint(value));
  }
  // The bend stays within full scale, so the cast fits: 32,767 gives 24,576 + 8,191 * tanh(1),
  // about 30,814.
  const float bent = knee + room * std::tanh((size - knee) / room);
  return static_cast<int16_t>(std::lrint(std::copysign(bent, value)));
}

// Adds the track's next frame; false once it is over.
bool add_frame(Track& track, std::vector<float>& sum) {
  // A track's last frame may be short: 3,000 values fill one frame of 1,920 and 1,080 of the next,
  // whose rest keeps what the other tracks add.
  const size_t count = std::min(sum.size(), track.samples.size() - track.played);
  for (size_t i = 0; i < count; ++i) {
    sum[i] += static_cast<float>(track.samples[track.played + i]) * track.volume;
  }
  track.played += count;
  return track.played < track.samples.size();
}

}  // namespace

std::shared_ptr<Track> ClipPlayer::play_now(std::string name, std::vector<int16_t> samples,
                                            float volume) {
  // Built before the lock is taken, so that mix() does not wait for the allocation.
  auto track = std::make_shared<Track>(std::move(name), std::move(samples), volume);
  const std::lock_guard lock(mutex_);
  at_once_.push_back(track);
  return track;
}

std::shared_ptr<Track> ClipPlayer::enqueue(std::string name, std::vector<int16_t> samples,
                                           float volume) {
  auto track = std::make_shared<Track>(std::move(name), std::move(samples), volume);
  const std::lock_guard lock(mutex_);
  queue_.push_back(track);
  return track;
}

void ClipPlayer::stop_queue() {
  const std::lock_guard lock(mutex_);
  for (const auto& track : queue_) {
    // The caller may still hold the track; the mark lets state() report an end although samples
    // were left.
    track->stopped = true;
  }
  queue_.clear();
}

std::optional<TrackState> ClipPlayer::state(const std::shared_ptr<Track>& track) const {
  const std::lock_guard lock(mutex_);
  const bool held = std::find(queue_.begin(), queue_.end(), track) != queue_.end() ||
                    std::find(at_once_.begin(), at_once_.end(), track) != at_once_.end();
  if (!held && !track->stopped && track->played < track->samples.size()) {
    return std::nullopt;
  }
  const bool over = track->stopped || track->played >= track->samples.size();
  // Values become samples per channel, then time: 1,920 / 2 * 1000 / 48,000 = 20 ms.
  return TrackState{.mode = over ? PlayMode::end : PlayMode::play,
                    .position_ms = track->played / call_channels * 1000 / call_rate_hz,
                    .volume = track->volume};
}

bool ClipPlayer::mix(CallFrame& frame) {
  std::vector<float> sum(frame.size(), 0.0f);
  bool playing = false;
  {
    const std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
      playing = true;
      // The next track starts with the next frame, not in the rest of this one. The frame that
      // ends the last track still counts as playing; false comes one call later.
      if (!add_frame(*queue_.front(), sum)) {
        queue_.pop_front();
      }
    }
    for (auto it = at_once_.begin(); it != at_once_.end();) {
      playing = true;
      it = add_frame(**it, sum) ? std::next(it) : at_once_.erase(it);
    }
  }
  std::transform(sum.begin(), sum.end(), frame.begin(), soft_clip);
  return playing;
}

}  // namespace corvane::discord_bot
