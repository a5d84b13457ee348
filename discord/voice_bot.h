#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.h"
#include "base/result.h"
#include "discord/bot_command.h"
#include "discord/bot_session.h"
#include "discord/bot_status.h"

// The Discord voice bot, as the rest of the program drives it. Every call may come from any
// thread; `check_token` and `test` block while they wait, so never call them on a window's loop.
namespace corvane::discord_bot {

// Tokens shorter than this after trimming are refused without asking Discord.
inline constexpr size_t shortest_token = 30;
inline constexpr auto token_check_limit = std::chrono::seconds(15);
inline constexpr auto test_answer_limit = std::chrono::seconds(8);
inline constexpr auto session_end_wait = std::chrono::seconds(2);

class VoiceBot {
 public:
  VoiceBot(ClipLoader clips, BotSetup setup);
  // Stops the bot and waits at most 2 s for its session to end; one still running is abandoned.
  ~VoiceBot();
  VoiceBot(const VoiceBot&) = delete;
  VoiceBot& operator=(const VoiceBot&) = delete;

  // True from a start to the next stop, also after the session has ended by itself.
  bool is_running() const;
  void set_volume(float volume);
  void set_listener(Listener listener);
  void play_clip(std::string clip);
  void play_clips(std::vector<std::string> clips);
  // Stops a running session first. Whether the token works shows later, in the status.
  Status start(std::string_view token);
  // Leaves an error in the status as it is; anything else becomes off.
  void stop();
  BotStatus status() const { return status_->get(); }
  // A JSON object: how far the voice test got.
  std::string test(std::string clip);
  float volume() const { return volume_->load(); }

  // The token's application, or an error code: "invalidToken", "network" or "other".
  Result<ApplicationInfo> check_token(std::string_view token) const;

 private:
  struct Sessions {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
  };

  const ClipLoader clips_;
  const BotSetup setup_;
  const std::shared_ptr<SharedStatus> status_ = std::make_shared<SharedStatus>();
  const std::shared_ptr<std::atomic<float>> volume_ = std::make_shared<std::atomic<float>>(1.0f);
  const std::shared_ptr<ListenerSlot> listeners_ = std::make_shared<ListenerSlot>();
  const std::shared_ptr<Sessions> sessions_ = std::make_shared<Sessions>();
  std::mutex start_mutex_;
  mutable std::mutex commands_mutex_;
  std::optional<Sender<SessionInput>> commands_;
};

}  // namespace corvane::discord_bot
