#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/file.h"
#include "base/json/value.h"
#include "base/result.h"
#include "bridge/method.h"
#include "discord/voice_bot.h"
#include "discord_app/discord_settings.h"
#include "discord_app/token_store.h"

// The page's seven discord_ methods, and the shell's one Discord record.
namespace corvane::discord_app {

inline constexpr std::string_view discord_web_site = "https://discord.com";
// View channel, connect and speak.
inline constexpr uint64_t invite_permissions = 3'146'752;

struct DiscordState {
  DiscordState(Path path, std::unique_ptr<TokenStore> tokens,
               std::shared_ptr<discord_bot::VoiceBot> bot, LoadedSettings loaded,
               std::function<Status(const std::string& url)> open_link,
               std::string web_site = std::string(discord_web_site))
      : path(std::move(path)),
        tokens(std::move(tokens)),
        bot(std::move(bot)),
        open_link(std::move(open_link)),
        web_site(std::move(web_site)),
        settings(std::move(loaded.settings)),
        token_unread(loaded.token_unread) {}

  const Path path;
  const std::unique_ptr<TokenStore> tokens;
  const std::shared_ptr<discord_bot::VoiceBot> bot;
  const std::function<Status(const std::string& url)> open_link;
  const std::string web_site;

  // Held from a change of the settings to the rename of the file: saves keep the changes' order.
  std::mutex save_mutex;
  std::mutex settings_mutex;
  DiscordSettings settings;
  bool token_unread;
  // While the secret store is still being asked at start-up; a save or a forget ends it.
  bool token_pending = false;
  std::mutex language_mutex;
  std::string language = "pt-BR";
};

// Reads the settings, sets the bot's volume and starts it when it is enabled and has a token.
// With `token_wait` the secret store is asked on a thread of its own and the caller goes on at
// once: the bot starts when the store has answered, however late. Past `token_wait` a token of an
// earlier file stands in meanwhile. Until the store answers, no save touches it.
std::shared_ptr<DiscordState> start_discord(
    Path data_dir, std::unique_ptr<TokenStore> tokens, std::shared_ptr<discord_bot::VoiceBot> bot,
    std::function<Status(const std::string&)> open_link,
    std::string web_site = std::string(discord_web_site),
    std::optional<std::chrono::milliseconds> token_wait = std::nullopt);

// The rows of the seven methods, and their answers. discord_save blocks for up to 15 s and
// discord_test for up to 8 s: they are for a request's worker.
extern const bridge::MethodGroup discord_methods;

// A method of those rows; any other name is an unknown method of the Discord bot's.
Result<std::string> handle_request(DiscordState& state, std::string_view method,
                                   const json::Value& params);
std::string status_json(DiscordState& state);
std::string invite_link(std::string_view web_site, uint64_t app_id);
// "en" for exactly "en", "pt-BR" for anything else.
void set_voice_language(DiscordState& state, std::string_view language);
std::string voice_language(DiscordState& state);

// The names of the clips that an engineer call-out plays, in order; empty when it plays none.
struct CalloutClips {
  std::vector<std::string> clips;
  // One clip beside the rest, rather than a list that cuts off the previous one.
  bool single = false;
};
CalloutClips callout_clips(std::string_view language, std::string_view id,
                           const std::vector<std::string>& clips);
// Plays on the voice channel, in the voice language, the call-out `id` or its clips; nothing while
// the bot is not running.
void play_callout(DiscordState& state, std::string_view id, const std::vector<std::string>& clips);

}  // namespace corvane::discord_app
