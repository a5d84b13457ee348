#pragma once

#include <cstdint>
#include <string>

#include "base/file.h"
#include "base/result.h"
#include "discord_app/token_store.h"

// The user's Discord choices, kept in discord.json in the data folder; the token lives in the
// desktop's secret store, and in the file only where no secret store answers.
namespace corvane::discord_app {

inline constexpr std::string_view settings_file_name = "discord.json";

struct DiscordSettings {
  std::string token;
  bool enabled = false;
  float volume = 1.0f;
  uint64_t appId = 0;
  std::string botName;
};

// What start-up read. `token_unread` is set when the secret store did not answer and the file
// held no token either: the store may still hold one, so saves must not delete it.
struct LoadedSettings {
  DiscordSettings settings;
  bool token_unread = false;
};

// A missing or invalid file gives the defaults (volume 1.0); a valid one gives each missing
// member its type's empty value (volume 0.0).
LoadedSettings load_settings(const Path& path, TokenStore& tokens);
// The two halves of it: the file alone, then the secret store's answer over it.
DiscordSettings read_settings_file(const Path& path);
LoadedSettings with_stored_token(DiscordSettings settings,
                                 const Result<std::optional<std::string>>& stored);

// The file's text; the token is written first, and only when `with_token`.
std::string settings_text(const DiscordSettings& settings, bool with_token);

// Stores the token (an empty one deletes it) and replaces the file, owner-only. When the store
// does not answer, the token goes into the file. With `token_unread` the store is not touched and
// the file keeps only a token it held already: nothing is lost of a token the store may hold.
Status save_settings(const Path& path, const DiscordSettings& settings, TokenStore& tokens,
                     bool token_unread);

}  // namespace corvane::discord_app
