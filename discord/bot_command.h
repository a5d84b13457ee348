#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "base/json/value.h"

namespace corvane::discord_bot {

// What the handle sends to its session, in order.
struct PlayClip {
  std::string clip;
};
// The answer is one JSON object as text.
struct Test {
  std::string clip;
  Sender<std::string> reply;
};
struct PlayClips {
  std::vector<std::string> clips;
};
struct Stop {};
using BotCommand = std::variant<PlayClip, Test, PlayClips, Stop>;

// The transport has ended, on purpose or not.
struct TransportGone {};
// Everything a session waits for comes through one queue.
using SessionInput = std::variant<BotCommand, json::Value, TransportGone>;

// A clip name to its MP3 bytes; called from the session's thread.
using ClipLoader = std::function<std::optional<std::string>(std::string_view name)>;

}  // namespace corvane::discord_bot
