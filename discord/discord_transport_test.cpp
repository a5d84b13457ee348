#include <chrono>
#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/testing/results.h"
#include "discord/transport.h"
#include "discord/voice_bot.h"

namespace corvane::discord_bot {
namespace {

using corvane::testing::error_of;
using namespace std::chrono_literals;

// Discord's REST API and gateway on loopback, and what they were asked.
class FakeDiscord {
 public:
  FakeDiscord() {
    transport_ =
        Transport::start(
            {.arguments = {"node", CORVANE_SOURCE_DIR "/discord/testing/fake_discord.mjs"}},
            [this](json::Value message) {
              const std::lock_guard lock(mutex_);
              notes_.push_back(std::move(message));
              changed_.notify_all();
            },
            {})
            .value();
    const auto listening = wait_for("listening");
    port_ = listening ? listening->operator[]("port").as_uint64().value_or(0) : 0;
  }

  std::string api() const { return fmt::format("http://127.0.0.1:{}/api", port_); }

  std::optional<json::Value> wait_for(std::string_view op, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex_);
    std::optional<json::Value> found;
    changed_.wait_for(lock, limit, [&] {
      for (const auto& note : notes_) {
        if (const std::string* name = note["op"].as_string(); name != nullptr && *name == op) {
          found = note;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  size_t count(std::string_view op) {
    const std::lock_guard lock(mutex_);
    return std::count_if(notes_.begin(), notes_.end(), [&](const json::Value& note) {
      const std::string* name = note["op"].as_string();
      return name != nullptr && *name == op;
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<json::Value> notes_;
  std::unique_ptr<Transport> transport_;
  uint64_t port_ = 0;
};

VoiceBot bot_for(const FakeDiscord& discord) {
  return VoiceBot([](std::string_view) { return std::nullopt; },
                  BotSetup{.transport = {.arguments = {"node", CORVANE_SOURCE_DIR
                                                       "/discord/transport/transport.mjs"}},
                           .api = discord.api()});
}

template <typename Done>
bool eventually(Done done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(DiscordTransport, ChecksTokensWithDiscordsApplication) {
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  const std::string padding(26, 'x');
  // 29 bytes after trimming: refused here, without a request.
  EXPECT_EQ(error_of(bot.check_token("  good" + std::string(23, 'x') + " ")), "invalidToken");
  EXPECT_EQ(discord.count("request"), 0u);
  EXPECT_EQ(error_of(bot.check_token("bad-" + padding)), "invalidToken");
  const auto own = bot.check_token("good" + padding);
  ASSERT_TRUE(own) << own.error();
  EXPECT_EQ(own->ownerId, 41u);
  EXPECT_EQ(own->id, 10u);
  EXPECT_EQ(own->name, "Pit Wall");
  const auto team = bot.check_token("team" + padding);
  ASSERT_TRUE(team) << team.error();
  EXPECT_EQ(team->ownerId, 77u);
  EXPECT_EQ(discord.count("request"), 3u);
}

TEST(DiscordTransport, IdentifiesWithItsIntentsAsksToJoinUndeafenedAndClosesWith1000) {
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  ASSERT_TRUE(bot.start("good" + std::string(26, 'x')));
  const auto identify = discord.wait_for("identify");
  ASSERT_TRUE(identify);
  EXPECT_EQ((*identify)["intents"].as_uint64(), 129u);
  EXPECT_EQ(json::write((*identify)["shard"]), "[0,1]");
  // The owner already sits in voice: the server create alone sends the bot there.
  const auto voice_state = discord.wait_for("voiceState");
  ASSERT_TRUE(voice_state);
  EXPECT_EQ(*(*voice_state)["channel"].as_string(), "100");
  EXPECT_EQ((*voice_state)["deaf"].as_bool(), false);
  // Ready shows the bot waiting; the server count comes with the join's outcome.
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::waiting; }));
  EXPECT_EQ(bot.status().botName, "Pit Wall");
  bot.stop();
  const auto closed = discord.wait_for("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ((*closed)["code"].as_uint64(), 1000u);
  EXPECT_EQ(*(*closed)["reason"].as_string(), "closing connection");
}

TEST(DiscordTransport, AGatewayRefusalEndsTheBotAsAnInvalidToken) {
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  ASSERT_TRUE(bot.start("gone" + std::string(26, 'x')));
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::error; }));
  EXPECT_EQ(bot.status().error, "invalidToken");
}

}  // namespace
}  // namespace corvane::discord_bot
