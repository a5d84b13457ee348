/*
 * Tests the Discord settings and methods against fake secret stores and a bot whose transport
 * cannot run. Fixture starts the state without a wait, so everything is loaded when its
 * constructor ends; the tests of late answers call start_discord() with a wait and a store that
 * blocks until released. Requests go through handle_request() as JSON text, and the results are
 * checked in the reply, the file on disk and the fake store.
 */
#include "discord_app/discord_methods.h"

#include <atomic>
#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/json.h"
#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::discord_app {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;

// A secret store that holds one token, or answers nothing at all, as a locked one does.
class FakeTokenStore final : public TokenStore {
 public:
  explicit FakeTokenStore(std::optional<std::string> token, bool answers = true)
      : token(std::move(token)), answers(answers) {}

  Result<std::optional<std::string>> load() override {
    if (!answers) {
      return fail("secret store: no answer");
    }
    return token;
  }
  Status save(const std::string& value) override {
    // Counted before the check below, so an attempt that fails shows up too; a count of 0 means
    // that the store was never asked to save.
    ++saves;
    if (!answers) {
      return fail("secret store: no answer");
    }
    // An empty value deletes the token, which is how a forget reaches the store.
    token = value.empty() ? std::nullopt : std::optional(value);
    return {};
  }

  std::optional<std::string> token;
  bool answers;
  int saves = 0;
};

// One started state with its folder, its store and the links it was asked to open. The link
// callback holds `this`, so a fixture must stay where it was built.
struct Fixture {
  explicit Fixture(std::optional<std::string> file, std::optional<std::string> stored = {},
                   bool answers = true) {
    // Without a file the folder stays empty, as on a first start.
    if (file) {
      EXPECT_TRUE(write_file(folder / "discord.json", *file));
    }
    auto tokens = std::make_unique<FakeTokenStore>(std::move(stored), answers);
    // Taken before ownership moves into the state; the pointer is valid for as long as `state`
    // lives.
    store = tokens.get();
    // No transport: a bot that is started fails by itself, and nothing leaves the machine.
    auto bot = std::make_shared<discord_bot::VoiceBot>(
        [](std::string_view) { return std::nullopt; },
        discord_bot::BotSetup{.transport = {.arguments = {"/nonexistent/transport"}}});
    state = start_discord(folder.path(), std::move(tokens), bot, [this](const std::string& url) {
      opened.push_back(url);
      return Status();
    });
  }

  // For requests that must succeed: must() covers the parameters, the answer and the parsing of
  // its text.
  json::Value call(std::string_view method, std::string_view params = "{}") {
    return must(json::parse(must(handle_request(*state, method, must(json::parse(params))))));
  }
  std::string file() const { return must(read_file(folder / "discord.json")); }

  // Declared before `state`, so the folder is destroyed after it.
  corvane::testing::TempFolder folder;
  FakeTokenStore* store = nullptr;
  std::shared_ptr<DiscordState> state;
  std::vector<std::string> opened;
};

TEST(DiscordSettings, ReadsTheFileByItsRules) {
  struct Case {
    std::optional<std::string> file;
    float volume;
    bool enabled;
    uint64_t app_id;
  };
  // A readable file without a volume gives 0.0, while the default for no file or a refused one is
  // 1.0. An unknown field is ignored, but a repeated field, a wrong type or a negative appId
  // refuses the whole file, so `enabled` falls back to false even where the file says true.
  for (const auto& [file, volume, enabled, app_id] : {
           Case{std::nullopt, 1.0f, false, 0},
           Case{"not json", 1.0f, false, 0},
           Case{R"({"enabled":true,"appId":5})", 0.0f, true, 5},
           Case{R"({"enabled":true,"volume":0.5,"other":[1]})", 0.5f, true, 0},
           Case{R"({"enabled":true,"volume":0.5,"volume":0.7})", 1.0f, false, 0},
           Case{R"({"enabled":"true","volume":0.5})", 1.0f, false, 0},
           Case{R"({"appId":-1,"volume":0.5})", 1.0f, false, 0},
       }) {
    SCOPED_TRACE(file.value_or("(no file)"));
    Fixture fixture(file);
    // Read without the lock: no case has a token, so neither the bot nor a start-up thread is at
    // work.
    const DiscordSettings settings = fixture.state->settings;
    EXPECT_EQ(settings.volume, volume);
    EXPECT_EQ(settings.enabled, enabled);
    EXPECT_EQ(settings.appId, app_id);
  }
}

TEST(DiscordSettings, VolumeIsWrittenShortestAndShownWidenedInAnOwnerOnlyFile) {
  Fixture fixture(R"({"enabled":false,"volume":1.0,"appId":123,"botName":"Pit"})");
  const json::Value status = fixture.call("discord_volume", R"({"volume":0.9})");
  // The file holds the shortest text that stands for the float, 0.9, whereas the reply below shows
  // the same float widened to a double.
  EXPECT_EQ(fixture.file(),
            "{\n  \"enabled\": false,\n  \"volume\": 0.9,\n  \"appId\": 123,\n"
            "  \"botName\": \"Pit\"\n}");
  struct stat info{};
  ASSERT_EQ(::stat((fixture.folder / "discord.json").c_str(), &info), 0);
  // The settings file may hold a token, so only its owner may read or write it.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(json::write(status["volume"]), "0.8999999761581421");
  EXPECT_EQ(*status["inviteUrl"].as_string(),
            "https://discord.com/oauth2/authorize?client_id=123&scope=bot&permissions=3146752");
  // Out-of-range numbers are clamped to 0.0 and 1.0, and a boolean counts as no number, which
  // gives 1.0.
  EXPECT_EQ(json::write(fixture.call("discord_volume", R"({"volume":1.5})")["volume"]), "1.0");
  EXPECT_EQ(json::write(fixture.call("discord_volume", R"({"volume":true})")["volume"]), "1.0");
  EXPECT_EQ(json::write(fixture.call("discord_volume", R"({"volume":-3})")["volume"]), "0.0");
}

TEST(DiscordSettings, ASilentSecretStoreNeverCostsTheToken) {
  // At start-up the store answers nothing and the file has no token: the token is not known to
  // be missing, so no save may delete it.
  Fixture fixture(R"({"enabled":true,"volume":1.0,"appId":1,"botName":"Pit"})", "stored-token",
                  false);
  // Both calls write the file, yet neither may pass the empty token on to the store, where it
  // would delete the stored one.
  fixture.call("discord_volume", R"({"volume":0.5})");
  fixture.call("discord_enable", R"({"enabled":false})");
  EXPECT_EQ(fixture.store->saves, 0);
  EXPECT_EQ(fixture.store->token, "stored-token");
  EXPECT_EQ(fixture.file().find("token"), std::string::npos);
  // With no token to run on, switching the bot on keeps it off, and says so.
  const json::Value enabled = fixture.call("discord_enable", R"({"enabled":true})");
  // The store does hold a token, but the state never received it, and the state's own token
  // decides.
  EXPECT_EQ(json::write(enabled["enabled"]), "false");
  EXPECT_EQ(json::write(enabled["bot"]["state"]), "\"off\"");
  EXPECT_NE(fixture.file().find("\"enabled\": false"), std::string::npos);
  EXPECT_EQ(fixture.store->token, "stored-token");
  // Forgetting is the user's own word: then the token goes.
  fixture.store->answers = true;
  // forget() clears token_unread, so this save does reach the store, with an empty token. The
  // volume is the one setting that outlives it, still 0.5 from the first call.
  const json::Value status = fixture.call("discord_forget");
  EXPECT_EQ(fixture.store->token, std::nullopt);
  EXPECT_EQ(json::write(status["configured"]), "false");
  EXPECT_TRUE(status["botName"].is_null());
  EXPECT_TRUE(status["inviteUrl"].is_null());
  EXPECT_EQ(json::write(status["volume"]), "0.5");
}

TEST(DiscordSettings, AnEarlierFilesTokenMovesIntoTheStoreAtTheNextSave) {
  Fixture fixture(R"({"token":"old-token","enabled":false,"volume":1.0,"appId":0,"botName":""})");
  // The store answers that it has no token, so the one in the file is used.
  EXPECT_EQ(fixture.state->settings.token, "old-token");
  EXPECT_EQ(json::write(fixture.call("discord_status")["configured"]), "true");
  // Any save moves the token, even one that only changes the volume: the store receives it and the
  // file is written without it.
  fixture.call("discord_volume", R"({"volume":0.25})");
  EXPECT_EQ(fixture.store->token, "old-token");
  EXPECT_EQ(fixture.file().find("token"), std::string::npos);
  // Where no store answers, the token stays first in the file.
  fixture.store->answers = false;
  // The store now refuses the token, so the save puts it back into the file and it is not lost.
  fixture.call("discord_volume", R"({"volume":0.5})");
  EXPECT_TRUE(fixture.file().starts_with("{\n  \"token\": \"old-token\",\n"));
}

// Answers its first load only when told to, as a store that waits for the user's password.
class SlowTokenStore final : public TokenStore {
 public:
  Result<std::optional<std::string>> load() override {
    std::unique_lock lock(mutex);
    // The predicate reads `open`, so a release() that comes before load() is not missed, and a
    // spurious wake-up does not end the wait.
    released.wait(lock, [this] { return open; });
    return std::optional<std::string>("stored-token");
  }
  Status save(const std::string&) override {
    ++saves;
    return {};
  }
  void release() {
    const std::lock_guard lock(mutex);
    open = true;
    released.notify_all();
  }

  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  // Atomic because the store is shared between the test and the start-up threads.
  std::atomic<int> saves = 0;
};

// With no transport to run, a start fails soon afterwards, but it still takes the bot out of the
// `off` state. The tests below use that as the sign that start() was called.
std::shared_ptr<discord_bot::VoiceBot> bot_without_transport() {
  return std::make_shared<discord_bot::VoiceBot>(
      [](std::string_view) { return std::nullopt; },
      discord_bot::BotSetup{.transport = {.arguments = {"/nonexistent/transport"}}});
}

bool configured(DiscordState& state) {
  // The comparison is with an optional, so a missing or non-boolean field counts as not
  // configured.
  return must(json::parse(status_json(state)))["configured"].as_bool() == true;
}

TEST(DiscordSettings, TheStoresAnswerCountsHoweverLateAndSavesMeanwhileLeaveItAlone) {
  // The store answers when told to: within the wait, or long after it, when the user unlocks it.
  for (const auto wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(3'600'000)}) {
    SCOPED_TRACE(wait.count());
    corvane::testing::TempFolder folder;
    ASSERT_TRUE(write_file(folder / "discord.json", R"({"enabled":true,"volume":1.0})"));
    auto tokens = std::make_unique<SlowTokenStore>();
    SlowTokenStore* store = tokens.get();
    const auto bot = bot_without_transport();
    const auto state = start_discord(
        folder.path(), std::move(tokens), bot, [](const std::string&) { return Status(); },
        std::string(discord_web_site), wait);
    // A save meanwhile keeps the bot switched on: it starts once the store has answered.
    must(handle_request(*state, "discord_volume", must(json::parse(R"({"volume":0.5})"))));
    EXPECT_EQ(store->saves, 0);
    EXPECT_EQ(must(read_file(folder / "discord.json")).find("token"), std::string::npos);
    // The bot is switched on but has no token from either source, so nothing may have started it
    // yet.
    EXPECT_EQ(bot->status().state, discord_bot::BotState::off);
    store->release();
    // Polled, because the answer is taken over on another thread.
    EXPECT_TRUE(corvane::testing::eventually([&] { return configured(*state); }));
    // Started on the stored token; with no transport to run on, it fails by itself.
    EXPECT_TRUE(corvane::testing::eventually(
        [&] { return bot->status().state != discord_bot::BotState::off; }));
    // The token and token_unread change under one lock, so once the state is configured this save
    // is sure to reach the store. It is the first to do so, hence the count of 1.
    must(handle_request(*state, "discord_volume", must(json::parse(R"({"volume":0.25})"))));
    EXPECT_EQ(store->saves, 1);
  }
}

TEST(DiscordSettings, AnEarlierFilesTokenStandsInWhileTheStoreIsSilent) {
  corvane::testing::TempFolder folder;
  ASSERT_TRUE(write_file(folder / "discord.json", R"({"token":"old-token","enabled":true})"));
  auto tokens = std::make_unique<SlowTokenStore>();
  SlowTokenStore* store = tokens.get();
  const auto bot = bot_without_transport();
  const auto state = start_discord(
      folder.path(), std::move(tokens), bot, [](const std::string&) { return Status(); },
      std::string(discord_web_site), std::chrono::milliseconds(0));
  // The store is still blocked here, so the bot can only have started on the file's token.
  EXPECT_TRUE(corvane::testing::eventually(
      [&] { return bot->status().state != discord_bot::BotState::off; }));
  // The file keeps the token that the store may not hold yet.
  must(handle_request(*state, "discord_volume", must(json::parse(R"({"volume":0.5})"))));
  // Had this save dropped the token from the file, the only copy known so far would be gone, as
  // the store was not asked to take it.
  EXPECT_NE(must(read_file(folder / "discord.json")).find("old-token"), std::string::npos);
  EXPECT_EQ(store->saves, 0);
  store->release();
  EXPECT_TRUE(corvane::testing::eventually([&] {
    // The start-up thread writes the token, so the test reads it under the lock.
    const std::lock_guard lock(state->settings_mutex);
    return state->settings.token == "stored-token";
  }));
}

TEST(DiscordMethods, RefusesWhatIsNotAToken) {
  Fixture fixture(std::nullopt);
  // In turn: no token, only blanks, a number instead of a string, and 29 characters once the
  // blanks around them are trimmed.
  for (const std::string_view params : {R"({})", R"({"token":"     "})", R"({"token":7})",
                                        R"({"token":"  12345678901234567890123456789  "})"}) {
    EXPECT_EQ(error_of(handle_request(*fixture.state, "discord_save", must(json::parse(params)))),
              "invalidToken")
        << params;
  }
  // The check comes before any change, so a refused token leaves neither a saved secret nor a
  // settings file.
  EXPECT_EQ(fixture.store->saves, 0);
  EXPECT_FALSE(path_exists(fixture.folder / "discord.json"));
}

TEST(DiscordMethods, AnswersTheirErrorsAndOpensOnlyTheirLinks) {
  Fixture fixture(std::nullopt);
  const auto error = [&](std::string_view method, std::string_view params) {
    return error_of(handle_request(*fixture.state, method, must(json::parse(params))));
  };
  // Nothing has been saved yet, so appId is 0 and there is no bot to invite.
  EXPECT_EQ(error("discord_open", R"({"page":"invite"})"), "no bot yet");
  EXPECT_EQ(error("discord_open", R"({"page":"Invite"})"), "unknown page");
  EXPECT_EQ(error("discord_open", R"({})"), "unknown page");
  EXPECT_EQ(error("discord_nothing", "{}"), "unknown method discord_nothing");
  EXPECT_TRUE(fixture.call("discord_open", R"({"page":"portal"})").is_null());
  // Exactly one link: the three refused requests above opened nothing.
  EXPECT_EQ(fixture.opened,
            std::vector<std::string>{"https://discord.com/developers/applications"});
  // No token: enabling stores false and leaves the bot off.
  const json::Value status = fixture.call("discord_enable", R"({"enabled":true})");
  EXPECT_EQ(json::write(status["enabled"]), "false");
  EXPECT_EQ(json::write(status["bot"]["state"]), "\"off\"");
  // A test without a running bot is a normal answer that names the failed step, not an error of
  // the method.
  EXPECT_EQ(json::write(fixture.call("discord_test")), R"({"ok":false,"step":"notRunning"})");
}

TEST(DiscordMethods, VoiceLanguageAndCalloutClips) {
  Fixture fixture(std::nullopt);
  // The match is exact, so "EN" and "pt" both fall back to "pt-BR".
  for (const auto& [given, kept] : std::vector<std::pair<std::string_view, std::string_view>>{
           {"en", "en"}, {"EN", "pt-BR"}, {"pt", "pt-BR"}, {"", "pt-BR"}}) {
    set_voice_language(*fixture.state, given);
    EXPECT_EQ(voice_language(*fixture.state), kept) << given;
  }
  // The lone "radio:open" plays just the opening beep; the id "max" is passed too but has no
  // effect.
  const auto radio = callout_clips("en", "max", {"radio:open"});
  EXPECT_TRUE(radio.single);
  EXPECT_EQ(radio.clips, std::vector<std::string>{"radio/bip_in"});
  // The "max" in these names comes from the fixed folder in callout_clips(), not from the id.
  const auto answer = callout_clips("pt-BR", "max", {"pc81", "lap"});
  EXPECT_FALSE(answer.single);
  EXPECT_EQ(answer.clips, (std::vector<std::string>{"radio/bip_in", "pt-BR/max/pc81",
                                                    "pt-BR/max/lap", "radio/bip_out"}));
  const auto rule = callout_clips("en", "fuel_low", {});
  EXPECT_EQ(rule.clips, std::vector<std::string>{"en/fuel_low"});
  // With neither an id nor clips there is nothing to play, and play_callout() then leaves the bot
  // alone.
  EXPECT_TRUE(callout_clips("en", "", {}).clips.empty());
}

}  // namespace
}  // namespace corvane::discord_app
