/*
 * Reads the Discord settings from a JSON file, lays the secret store's answer over them, and
 * writes them back. A refused file falls back to the struct's defaults before the store's token is
 * considered. The token_unread flag found while loading has to be handed back to save_settings,
 * which then leaves the store alone.
 */
#include "discord_app/discord_settings.h"

#include <set>

#include "base/json.h"
#include "base/text.h"

namespace corvane::discord_app {
namespace {

constexpr int owner_only = 0600;
constexpr size_t largest_file = 1 << 20;

// Nothing when the text is no settings object; every rule of the file is here.
std::optional<DiscordSettings> read_file_settings(std::string_view text) {
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->as_object()) {
    return std::nullopt;
  }
  DiscordSettings settings{.volume = 0.0f};
  std::set<std::string_view> seen;
  for (const auto& [name, value] : *parsed->as_object()) {
    // A repeated name refuses the whole file, even a name that is not known here; an unknown name
    // given once is passed over.
    if (!seen.insert(name).second) {
      return std::nullopt;
    }
    if (name == "token" || name == "botName") {
      const std::string* member = value.as_string();
      if (member == nullptr) {
        return std::nullopt;
      }
      (name == "token" ? settings.token : settings.botName) = *member;
    } else if (name == "enabled") {
      const auto flag = value.as_bool();
      if (!flag) {
        return std::nullopt;
      }
      settings.enabled = *flag;
    } else if (name == "volume") {
      const auto number = value.as_double();
      // A boolean is refused here even if it can be read as a number.
      if (!number || value.as_bool()) {
        return std::nullopt;
      }
      settings.volume = static_cast<float>(*number);
    } else if (name == "appId") {
      const auto id = value.as_uint64();
      if (!id) {
        return std::nullopt;
      }
      settings.appId = *id;
    }
  }
  return settings;
}

}  // namespace

DiscordSettings read_settings_file(const Path& path) {
  if (const auto text = read_file(path, largest_file)) {
    if (auto settings = read_file_settings(*text)) {
      return std::move(*settings);
    }
  }
  return {};
}

LoadedSettings load_settings(const Path& path, TokenStore& tokens) {
  return with_stored_token(read_settings_file(path), tokens.load());
}

LoadedSettings with_stored_token(DiscordSettings settings,
                                 const Result<std::optional<std::string>>& stored) {
  LoadedSettings loaded{.settings = std::move(settings)};
  // The store's token wins over the file's. If the store answers that it holds none, the file's
  // token stays and the flag remains false; the flag needs both a store error and an empty token.
  if (stored && *stored) {
    loaded.settings.token = **stored;
  } else if (!stored && loaded.settings.token.empty()) {
    loaded.token_unread = true;
  }
  return loaded;
}

std::string settings_text(const DiscordSettings& settings, bool with_token) {
  std::string text = "{\n";
  if (with_token) {
    text += "  \"token\": " + json::write(settings.token) + ",\n";
  }
  text += "  \"enabled\": " + json::write(settings.enabled) + ",\n";
  text += "  \"volume\": " + json::write(settings.volume) + ",\n";
  text += "  \"appId\": " + json::write(settings.appId) + ",\n";
  text += "  \"botName\": " + json::write(settings.botName) + "\n}";
  return text;
}

Status save_settings(const Path& path, const DiscordSettings& settings, TokenStore& tokens,
                     bool token_unread) {
  // The store comes first because its answer decides the file's text. With token "abc", a
  // successful save leaves the token out and a failed one writes it. With token_unread the &&
  // skips the save.
  const bool stored = !token_unread && tokens.save(settings.token).has_value();
  // A token of an earlier file stays in it until the store has taken it.
  const bool with_token = token_unread ? !settings.token.empty() : !stored;
  return replace_file(path, with_extension(path, "json.tmp"), settings_text(settings, with_token),
                      owner_only);
}

}  // namespace corvane::discord_app
