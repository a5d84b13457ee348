/*
 * Runs the Discord bot's settings for the page: start_discord() loads them and may start the bot,
 * and the discord_ methods change, save and report them. A request goes from handle_request()
 * through the rows to a handler, which answers with JSON text. The handlers share one DiscordState
 * with the start-up threads. Where both locks are needed, save_mutex is taken before
 * settings_mutex, and token_pending decides whether the secret store's late answer still counts.
 */
#include "discord_app/discord_methods.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

#include "base/json.h"
#include "base/text.h"
#include "base/thread.h"

namespace corvane::discord_app {
namespace {

std::string portal_link(std::string_view web_site) {
  return std::string(web_site) + "/developers/applications";
}

// Changes the settings and saves them; `change` runs under the settings lock.
template <typename Change>
Result<DiscordSettings> change_settings(DiscordState& state, Change change) {
  const std::lock_guard save_lock(state.save_mutex);
  DiscordSettings copy;
  bool token_unread = false;
  {
    // Held only for the change and the copy, so that status_json() and other readers need not wait
    // for the file or the secret store. The token and its token_unread flag are copied together,
    // so the save judges the token by the flag that belongs to it.
    const std::lock_guard lock(state.settings_mutex);
    change(state.settings, state.token_unread);
    copy = state.settings;
    token_unread = state.token_unread;
  }
  // When the save fails, its error is returned while the change stays in memory.
  TRY(save_settings(state.path, copy, *state.tokens, token_unread));
  return copy;
}

DiscordSettings settings_of(DiscordState& state) {
  const std::lock_guard lock(state.settings_mutex);
  return state.settings;
}

// The token that the bot is to start on while the store has not answered: the file's, from an
// earlier version, when the bot is switched on. Nothing once a save or a forget has come first.
std::optional<std::string> file_token_to_start(DiscordState& state) {
  const std::lock_guard lock(state.settings_mutex);
  if (!state.token_pending || !state.settings.enabled || state.settings.token.empty()) {
    return std::nullopt;
  }
  return state.settings.token;
}

// Takes the store's answer, unless a save or a forget came first; gives the token that the bot is
// to start on, if it is switched on.
std::optional<std::string> take_stored_token(DiscordState& state, const DiscordSettings& file,
                                             const Result<std::optional<std::string>>& answer) {
  const LoadedSettings loaded = with_stored_token(file, answer);
  const std::lock_guard lock(state.settings_mutex);
  // A save or a forget has settled the token in the meantime, so the store's older answer is
  // dropped.
  if (!state.token_pending) {
    return std::nullopt;
  }
  state.token_pending = false;
  // Only the token and its flag are taken over. `loaded` stems from the file as it was read at
  // start-up, and the volume or the switch may have changed since.
  state.settings.token = loaded.settings.token;
  state.token_unread = loaded.token_unread;
  if (!state.settings.enabled || state.settings.token.empty()) {
    return std::nullopt;
  }
  return state.settings.token;
}

// The store may wait for the user to unlock it. Past `wait` the bot starts on a token of the file
// meanwhile, and the store's answer, however late, still counts: it starts the bot on the stored
// token. Saves leave the store alone until it has answered.
void read_stored_token(const std::shared_ptr<DiscordState>& state, const DiscordSettings& file,
                       std::chrono::milliseconds wait) {
  // Shared with the thread, which may still be inside set_value() when get() returns here and this
  // function ends.
  auto answer = std::make_shared<std::promise<Result<std::optional<std::string>>>>();
  std::future<Result<std::optional<std::string>>> answered = answer->get_future();
  // The thread holds `state` by value, which keeps the token store alive for as long as load()
  // waits.
  std::thread([state, answer] {
    name_this_thread("corvane-discord");
    run_guarded("discord token store", [&] { answer->set_value(state->tokens->load()); });
  }).detach();
  std::optional<std::string> started;
  if (answered.wait_for(wait) != std::future_status::ready) {
    started = file_token_to_start(*state);
    if (started) {
      std::ignore = state->bot->start(*started);
    }
  }
  // get() waits without a limit, which is why this function needs a thread of its own.
  const std::optional<std::string> token = take_stored_token(*state, file, answered.get());
  // `started` is empty when the wait was long enough or the file had no token to offer, so any
  // token then starts the bot. A stored token equal to the file's leaves the running bot alone; a
  // different one starts it again.
  if (token && token != started) {
    std::ignore = state->bot->start(*token);
  }
}

}  // namespace

std::shared_ptr<DiscordState> start_discord(Path data_dir, std::unique_ptr<TokenStore> tokens,
                                            std::shared_ptr<discord_bot::VoiceBot> bot,
                                            std::function<Status(const std::string&)> open_link,
                                            std::string web_site,
                                            std::optional<std::chrono::milliseconds> token_wait) {
  Path path = data_dir / settings_file_name;
  // Without a wait the store is asked on the caller's thread, and the state is complete when it is
  // returned.
  if (!token_wait) {
    LoadedSettings loaded = load_settings(path, *tokens);
    // Copied first, because `loaded` is moved into the state below.
    const DiscordSettings settings = loaded.settings;
    auto state = std::make_shared<DiscordState>(std::move(path), std::move(tokens), std::move(bot),
                                                std::move(loaded), std::move(open_link),
                                                std::move(web_site));
    state->bot->set_volume(settings.volume);
    if (settings.enabled && !settings.token.empty()) {
      // A start that fails does not stop the program from opening; the state is returned all the
      // same.
      std::ignore = state->bot->start(settings.token);
    }
    return state;
  }
  const DiscordSettings file = read_settings_file(path);
  auto state =
      std::make_shared<DiscordState>(std::move(path), std::move(tokens), std::move(bot),
                                     LoadedSettings{.settings = file, .token_unread = true},
                                     std::move(open_link), std::move(web_site));
  // Set before the thread exists, so no lock is needed and the thread cannot miss it.
  state->token_pending = true;
  state->bot->set_volume(file.volume);
  std::thread([state, file, wait = *token_wait] {
    name_this_thread("corvane-discord");
    run_guarded("discord token", [&] { read_stored_token(state, file, wait); });
  }).detach();
  return state;
}

std::string invite_link(std::string_view web_site, uint64_t app_id) {
  return fmt::format("{}/oauth2/authorize?client_id={}&scope=bot&permissions={}", web_site, app_id,
                     invite_permissions);
}

// An unset name, application or volume becomes null in the reply. The bot's status is asked for
// after the settings lock is released.
std::string status_json(DiscordState& state) {
  const DiscordSettings settings = settings_of(state);
  const discord_bot::BotStatus bot = state.bot->status();
  const std::optional<std::string> bot_name =
      settings.botName.empty() ? std::nullopt : std::optional(settings.botName);
  const std::optional<std::string> invite =
      settings.appId == 0 ? std::nullopt
                          : std::optional(invite_link(state.web_site, settings.appId));
  // JSON has no infinity or NaN. Widening the float shows its exact value, so a stored 0.9 is
  // reported as 0.8999999761581421.
  const std::optional<double> volume = std::isfinite(settings.volume)
                                           ? std::optional(static_cast<double>(settings.volume))
                                           : std::nullopt;
  return json::object("bot", bot, "botName", bot_name, "configured", !settings.token.empty(),
                      "enabled", settings.enabled, "inviteUrl", invite, "volume", volume)
      .text;
}

void set_voice_language(DiscordState& state, std::string_view language) {
  const std::lock_guard lock(state.language_mutex);
  state.language = language == "en" ? "en" : "pt-BR";
}

std::string voice_language(DiscordState& state) {
  const std::lock_guard lock(state.language_mutex);
  return state.language;
}

namespace {

Result<std::string> status(DiscordState& state, const json::Value&) {
  return status_json(state);
}

Result<std::string> enable(DiscordState& state, const json::Value& params) {
  // A missing or non-boolean "enabled" counts as false and switches the bot off.
  const bool wanted = params["enabled"].as_bool().value_or(false);
  // Without a token there is nothing to run: the bot stays off, and the reply says so.
  const DiscordSettings saved = TRY(change_settings(state, [&](DiscordSettings& settings, bool&) {
    settings.enabled = wanted && !settings.token.empty();
  }));
  // Follows what was saved and not what was asked for. A failed save returns before this, leaving
  // the bot as it was.
  if (saved.enabled) {
    TRY(state.bot->start(saved.token));
  } else {
    state.bot->stop();
  }
  return status_json(state);
}

Result<std::string> set_volume(DiscordState& state, const json::Value& params) {
  const json::Value& given = params["volume"];
  // Tests whether a boolean is present, not whether it is true: both true and false count as no
  // number and give 1.0. Numbers are clamped, so 1.5 gives 1.0 and -3 gives 0.0.
  const std::optional<double> number = given.as_bool() ? std::nullopt : given.as_double();
  const float volume = std::clamp(static_cast<float>(number.value_or(1.0)), 0.0f, 1.0f);
  // The bot hears the new volume before the save, so it applies even when the save fails.
  state.bot->set_volume(volume);
  TRY(change_settings(state, [&](DiscordSettings& settings, bool&) { settings.volume = volume; }));
  return status_json(state);
}

Result<std::string> forget(DiscordState& state, const json::Value&) {
  state.bot->stop();
  TRY(change_settings(state, [&state](DiscordSettings& settings, bool& token_unread) {
    // Resets every setting but the volume. The right-hand side is built in full before it is
    // assigned, so it still reads the old volume.
    settings = {.volume = settings.volume};
    // The empty token is now the user's choice and no longer an unread one, so the save may clear
    // the store too.
    token_unread = false;
    // Makes take_stored_token() drop an answer that is still on its way. The flag is read under
    // the same settings lock that covers this change.
    state.token_pending = false;
  }));
  return status_json(state);
}

Result<std::string> save(DiscordState& state, const json::Value& params) {
  const std::string* given = params["token"].as_string();
  // A token that is missing or not a string becomes an empty one, which check_token() refuses.
  const std::string token(trim(given != nullptr ? std::string_view(*given) : ""));
  // Checked before anything changes and with no lock held: a refused token leaves the settings,
  // the file and the store as they were, and other requests go on meanwhile.
  const discord_bot::ApplicationInfo application = TRY(state.bot->check_token(token));
  TRY(change_settings(state, [&](DiscordSettings& settings, bool& token_unread) {
    settings.token = token;
    settings.appId = application.id;
    settings.botName = application.name;
    settings.enabled = true;
    token_unread = false;
    state.token_pending = false;
  }));
  TRY(state.bot->start(token));
  return status_json(state);
}

Result<std::string> test(DiscordState& state, const json::Value&) {
  return state.bot->test(voice_language(state) + "/volta_01");
}

// The page sends only a word, matched exactly, and the link is built here, so it cannot have an
// address of its own opened. An appId of 0 means that no bot has been saved.
Result<std::string> open_page(DiscordState& state, const json::Value& params) {
  const std::string* page = params["page"].as_string();
  if (page != nullptr && *page == "portal") {
    TRY(state.open_link(portal_link(state.web_site)));
    return std::string("null");
  }
  if (page != nullptr && *page == "invite") {
    const uint64_t app_id = settings_of(state).appId;
    if (app_id == 0) {
      return fail("no bot yet");
    }
    TRY(state.open_link(invite_link(state.web_site, app_id)));
    return std::string("null");
  }
  return fail("unknown page");
}

// Taking the handler as a template argument makes each instance a plain function that fits the
// constexpr rows. The handler's text is JSON already, so it is wrapped as Raw.
template <Result<std::string> (*answer)(DiscordState& state, const json::Value& params)>
bridge::Reply reply_of(DiscordState& state, const bridge::WindowCall& call) {
  return json::Raw{TRY(answer(state, call.params))};
}

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::discord;

constexpr auto rows = std::to_array<bridge::HostMethod<DiscordState>>({
    {"discord_status", reply_of<status>, discord, local, denied},
    {"discord_enable", reply_of<enable>, discord, local, denied},
    {"discord_volume", reply_of<set_volume>, discord, local, denied},
    {"discord_forget", reply_of<forget>, discord, local, denied},
    {"discord_save", reply_of<save>, discord, local, denied},
    {"discord_test", reply_of<test>, discord, local, denied},
    {"discord_open", reply_of<open_page>, discord, local, denied},
});

const bridge::MethodIndex& discord_index() {
  static const std::array groups{&discord_methods};
  static const bridge::MethodIndex index = bridge::MethodIndex::of_or_stop({groups});
  return index;
}

}  // namespace

// constinit has the group set at compile time, so code that runs during start-up in other source
// files can rely on it.
constinit const bridge::MethodGroup discord_methods = rows;

Result<std::string> handle_request(DiscordState& state, std::string_view method,
                                   const json::Value& params) {
  bridge::MethodOutcome outcome =
      bridge::answer_with(state, discord_index().find(method), {}, params);
  // An empty outcome means that no row has this name. A handler's own error lies one level deeper
  // and is passed on by TRY below.
  if (!outcome) {
    return fail("unknown method {}", method);
  }
  return std::move(TRY(std::move(*outcome)).text);
}

// Clips win over `id`. For "en", "max" and the clips pc81 and lap the list is radio/bip_in,
// en/max/pc81, en/max/lap, radio/bip_out. With no clips, "fuel_low" gives the single en/fuel_low.
// "radio:open" is special only when it stands alone.
CalloutClips callout_clips(std::string_view language, std::string_view id,
                           const std::vector<std::string>& clips) {
  if (clips.size() == 1 && clips[0] == "radio:open") {
    return {.clips = {"radio/bip_in"}, .single = true};
  }
  if (!clips.empty()) {
    CalloutClips out;
    out.clips.emplace_back("radio/bip_in");
    for (const auto& clip : clips) {
      out.clips.push_back(fmt::format("{}/max/{}", language, clip));
    }
    out.clips.emplace_back("radio/bip_out");
    return out;
  }
  if (!id.empty()) {
    return {.clips = {fmt::format("{}/{}", language, id)}, .single = true};
  }
  return {};
}

void play_callout(DiscordState& state, std::string_view id, const std::vector<std::string>& clips) {
  if (!state.bot->is_running()) {
    return;
  }
  auto [picked, single] = callout_clips(voice_language(state), id, clips);
  // callout_clips() sets `single` only together with exactly one clip, so front() is valid here.
  if (single) {
    state.bot->play_clip(std::move(picked.front()));
  } else if (!picked.empty()) {
    state.bot->play_clips(std::move(picked));
  }
}

}  // namespace corvane::discord_app
