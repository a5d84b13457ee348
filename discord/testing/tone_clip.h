#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/file.h"

namespace corvane::discord_bot::testing {

// A tone of `seconds` as a 16 kHz MP3, made by ffmpeg as the build makes the clips; nothing
// without ffmpeg.
std::optional<std::string> tone_mp3(const Path& folder, std::string_view name, double seconds,
                                    int frequency_hz = 440);

// 0.6 s of a tone as Opus packets of 20 ms, base64 each.
std::vector<std::string> spoken_packets();

}  // namespace corvane::discord_bot::testing
