#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// The sound of the voice call: clips decoded to 48 kHz stereo, 20 ms frames, and Opus both ways.
namespace corvane::discord_bot {

inline constexpr int call_rate_hz = 48'000;
inline constexpr int call_channels = 2;
// One frame of the call: 20 ms of interleaved stereo.
inline constexpr size_t frame_samples = 960;
using CallFrame = std::array<int16_t, frame_samples * call_channels>;
// Received voice as the capture takes it: mono at 16 kHz, 320 samples a frame.
inline constexpr int capture_rate_hz = 16'000;
inline constexpr size_t capture_frame_samples = 320;

// An MP3 file in memory to interleaved 48 kHz stereo, whatever its own rate and channels.
Result<std::vector<int16_t>> decode_mp3(std::string_view bytes);

// Encodes call frames for sending.
class OpusSender {
 public:
  static Result<OpusSender> create();
  Result<std::string> encode(const CallFrame& frame);

 private:
  struct Free {
    void operator()(void* encoder) const;
  };
  explicit OpusSender(void* encoder) : encoder_(encoder) {}
  std::unique_ptr<void, Free> encoder_;
};

// Decodes one source's packets to the capture's mono 16 kHz.
class OpusReceiver {
 public:
  static Result<OpusReceiver> create();
  Result<std::vector<int16_t>> decode(std::string_view packet);

 private:
  struct Free {
    void operator()(void* decoder) const;
  };
  explicit OpusReceiver(void* decoder) : decoder_(decoder) {}
  std::unique_ptr<void, Free> decoder_;
};

// The one frame of silence that Discord expects before a pause.
inline constexpr std::string_view opus_silence{"\xF8\xFF\xFE", 3};

}  // namespace corvane::discord_bot
