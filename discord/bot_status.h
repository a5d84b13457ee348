#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"

// The records that the bot's handle, its session and the page share.
namespace corvane::discord_bot {

enum class BotState { off, connecting, waiting, inVoice, error };
JSON_ENUM(BotState, "off", "connecting", "waiting", "inVoice", "error")

// What the page shows of the bot. Members in alphabetical order, as the status reply has them.
struct BotStatus {
  std::optional<std::string> botName;
  std::optional<std::string> channel;
  std::optional<std::string> error;
  uint64_t servers = 0;
  BotState state = BotState::off;
};
JSON_RECORD(BotStatus, (botName, channel, error, servers, state))

// The bot's application as Discord describes it; the bot follows `ownerId` into voice.
struct ApplicationInfo {
  std::string name;
  uint64_t id = 0;
  uint64_t ownerId = 0;
};

// One utterance of the driver: mono floats at 16 kHz.
using Listener = std::function<void(std::vector<float> samples)>;

// Replaced at any time; every reader takes its own reference and calls it without the lock.
class ListenerSlot {
 public:
  void set(Listener listener) {
    auto shared = std::make_shared<const Listener>(std::move(listener));
    const std::lock_guard lock(mutex_);
    listener_ = std::move(shared);
  }
  std::shared_ptr<const Listener> get() const {
    const std::lock_guard lock(mutex_);
    return listener_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Listener> listener_;
};

// The status shared between the handle and its sessions. A session writes only while it is the
// current one: a stopped or replaced session's late writes are dropped.
class SharedStatus {
 public:
  BotStatus get() const {
    const std::lock_guard lock(mutex_);
    return status_;
  }
  // A new generation; the session that holds it is the only one whose writes count.
  uint64_t reset(BotStatus status) {
    const std::lock_guard lock(mutex_);
    status_ = std::move(status);
    return ++generation_;
  }
  // Ends the current generation without a new session, as a stop does.
  void retire(const std::function<void(BotStatus&)>& change) {
    const std::lock_guard lock(mutex_);
    ++generation_;
    change(status_);
  }
  // False when `generation` is no longer current and nothing was written.
  bool update(uint64_t generation, const std::function<void(BotStatus&)>& change) {
    const std::lock_guard lock(mutex_);
    if (generation != generation_) {
      return false;
    }
    change(status_);
    return true;
  }

 private:
  mutable std::mutex mutex_;
  BotStatus status_;
  uint64_t generation_ = 0;
};

// "invalidToken", "network" or "other", from the text of a failure.
std::string_view classify_error(std::string_view text);

// The codes of the bot's failures, which the page translates.
inline constexpr std::string_view invalid_token = "invalidToken";
inline constexpr std::string_view network_error = "network";
inline constexpr std::string_view voice_error = "voice";
inline constexpr std::string_view other_error = "other";

}  // namespace corvane::discord_bot
