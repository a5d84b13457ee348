/*
 * Makes the sound the bot's tests feed in: an MP3 tone that an ffmpeg command writes to disk and
 * that is read back, and a sine tone put through a single Opus encoder frame by frame.
 */
#include "discord/testing/tone_clip.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "base/encoding.h"
#include "base/numbers.h"
#include "base/testing/results.h"
#include "discord/clip_audio.h"

namespace corvane::discord_bot::testing {

std::optional<std::string> tone_mp3(const Path& folder, std::string_view name, double seconds,
                                    int frequency_hz) {
  const Path file = folder / (std::string(name) + ".mp3");
  const std::string command = fmt::format(
      "ffmpeg -loglevel error -y -f lavfi -i sine=frequency={}:duration={} -ac 1 -ar 16000 "
      "-b:a 24k '{}'",
      frequency_hz, format_decimal(seconds), file.string());
  if (std::system(command.c_str()) != 0) {
    return std::nullopt;
  }
  // No value means ffmpeg failed or was not found; a finished file that cannot be read gives an
  // empty string instead.
  return read_file(file).value_or("");
}

std::vector<std::string> spoken_packets() {
  auto encoder = corvane::testing::must(OpusSender::create());
  std::vector<std::string> packets;
  for (int packet = 0; packet < 30; ++packet) {
    CallFrame frame{};
    for (size_t i = 0; i < frame_samples; ++i) {
      // Time counts on across packets, so the wave has no jump where two frames meet: packet 1
      // begins at frame_samples / call_rate_hz, not at 0.
      const double t = static_cast<double>(packet * frame_samples + i) / call_rate_hz;
      const auto sample = static_cast<int16_t>(12'000 * std::sin(2 * 3.14159265 * 300 * t));
      frame[2 * i] = sample;
      frame[2 * i + 1] = sample;
    }
    packets.push_back(to_base64(as_bytes(corvane::testing::must(encoder.encode(frame)))));
  }
  return packets;
}

}  // namespace corvane::discord_bot::testing
