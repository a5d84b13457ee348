/*
 * Plays one spoken exchange through the whole app, with a fake transport that logs what the bot
 * sends. Text given to the engine as heard speech leads to a callout, whose clips become Opus
 * packets, and counting the packets shows which clips were played.
 */
#include <gtest/gtest.h>

#include "application/testing/running_app.h"
#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/text.h"
#include "discord/testing/tone_clip.h"

namespace corvane::application {
namespace {

using corvane::testing::eventually;
using corvane::testing::must;

// The Opus packets that the bot handed to its transport.
size_t packets_sent(const Path& log) {
  size_t count = 0;
  // A log that does not exist yet counts as no packets, so the function can be polled from the
  // start.
  const std::string text = read_file(log).value_or("");
  for (const auto line : split_lines(text)) {
    count += line.find(R"("op":"opus")") != std::string_view::npos ? 1 : 0;
  }
  return count;
}

TEST(DiscordVoice, MaxsAnswerIsSpokenInTheCallInTheVoicesLanguageBetweenTheBeeps) {
  const corvane::testing::TempFolder folder;
  const auto beep = discord_bot::testing::tone_mp3(folder.path(), "beep", 0.2);
  const auto answer = discord_bot::testing::tone_mp3(folder.path(), "answer", 1.0);
  if (!beep || !answer) {
    GTEST_SKIP() << "no ffmpeg to make the clips with";
  }
  const Path log = folder / "transport.log";
  Options options;
  options.discord.transport = {
      .arguments = {"node", CORVANE_SOURCE_DIR "/discord/testing/fake_transport.mjs"},
      .environment = {"FAKE_LOG=" + log.string()}};
  // The clips differ in length by language. The English answer lasts 1 s, but the Portuguese one
  // is the 0.2 s beep, which would give about 35 packets and never reach the 75 awaited below.
  testing::RunningApp app(std::move(options), {{"/index.html", "page"},
                                               {"/voice/radio/bip_in.mp3", *beep},
                                               {"/voice/radio/bip_out.mp3", *beep},
                                               {"/voice/en/max/f_quiet.mp3", *answer},
                                               {"/voice/pt-BR/max/f_quiet.mp3", *beep}});
  testing::TestPage page(app);
  must(page.request("max_config", R"({"lang":"en"})"));
  must(page.request("discord_save", json::object("token", std::string(30, 't')).text));
  ASSERT_TRUE(eventually(
      [&] { return must(page.request("discord_status"))["bot"]["state"] == "inVoice"; }));

  must(page.request("engine_command", R"({"cmd":{"type":"maxHeard","text":"Max, quiet"}})"));
  // 0.2 s, 1 s and 0.2 s of sound in 20 ms packets, then five of silence.
  ASSERT_TRUE(eventually([&] { return packets_sent(log) >= 75; }));
  // Reaching 75 does not show that the sound has ended. The pause gives surplus packets time to
  // appear, and more than 78 fails.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NEAR(static_cast<double>(packets_sent(log)), 75.0, 3.0);
}

}  // namespace
}  // namespace corvane::application
