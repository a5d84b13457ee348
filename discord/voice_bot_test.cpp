/*
 * Drives the bot against a fake transport, a Node script that logs what it is told and is given a
 * file of recorded speech. The token passed to `start` names the scene to play, such as "move",
 * "lost" or "refused". The tests then watch three things: the bot's status, the log read back as
 * JSON, and the lengths of the utterances the listener got. Sessions run on threads of their own,
 * so most expectations poll with `eventually`, and a short sleep is used where something must not
 * happen.
 */
#include "discord/voice_bot.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "base/encoding.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/text.h"
#include "discord/clip_audio.h"
#include "discord/testing/tone_clip.h"

namespace corvane::discord_bot {
namespace {

using corvane::testing::eventually;
using corvane::testing::must;
using testing::tone_mp3;
using namespace std::chrono_literals;

// One base64 packet a line, the last line ended too.
std::string spoken_packets() {
  return join(testing::spoken_packets(), "\n") + "\n";
}

// A bot with its surroundings. Building it starts no process; each test fills `clips` before
// `start`, as the map has no lock and the loader may look into it from a session's thread.
struct Fixture {
  Fixture() {
    // Written before any start, since the transport gets just the path, through its environment.
    EXPECT_TRUE(write_file(folder / "speech.txt", spoken_packets()));
    bot = std::make_unique<VoiceBot>(
        [this](std::string_view name) -> std::optional<std::string> {
          const auto found = clips.find(std::string(name));
          return found != clips.end() ? std::optional(found->second) : std::nullopt;
        },
        BotSetup{
            .transport = {
                .arguments = {"node", CORVANE_SOURCE_DIR "/discord/testing/fake_transport.mjs"},
                .environment = {"FAKE_LOG=" + (folder / "log").string(),
                                "FAKE_SPEECH=" + (folder / "speech.txt").string()}}});
    bot->set_listener([this](std::vector<float> samples) {
      const std::lock_guard lock(mutex);
      // Just the length of each utterance is kept: one entry an utterance, which is enough to tell
      // a repeated or split one.
      heard.push_back(samples.size());
    });
  }

  // What the transport was told, one JSON object a line.
  std::vector<json::Value> told() const {
    std::vector<json::Value> lines;
    const std::string text = read_file(folder / "log").value_or("");
    for (const auto line : split_lines(text)) {
      // The transport may be in the middle of writing when the log is read; a line that does not
      // parse yet is passed over and found whole on a later poll. A missing log gives an empty
      // list.
      if (auto value = json::parse(line)) {
        lines.push_back(std::move(*value));
      }
    }
    return lines;
  }
  std::vector<json::Value> told(std::string_view op) const {
    std::vector<json::Value> lines;
    for (auto& line : told()) {
      if (const std::string* name = line["op"].as_string(); name != nullptr && *name == op) {
        lines.push_back(std::move(line));
      }
    }
    return lines;
  }
  size_t heard_count() {
    const std::lock_guard lock(mutex);
    return heard.size();
  }
  bool in_voice(std::string_view channel) {
    // One snapshot serves both comparisons, so the state and the channel belong to the same
    // moment.
    const BotStatus status = bot->status();
    return status.state == BotState::inVoice && status.channel == channel;
  }

  corvane::testing::TempFolder folder;
  std::map<std::string, std::string> clips;
  std::mutex mutex;
  std::vector<size_t> heard;
  // Declared last and so destroyed first: the bot's destructor waits for its session while the
  // folder, clips, mutex and list that its callbacks use are still there.
  std::unique_ptr<VoiceBot> bot;
};

// The owner changes channel during the scene, and the bot must end up in the second one with a
// single receiver.
TEST(VoiceBot, FollowsTheOwnerAcrossAMoveAndHearsEachUtteranceOnce) {
  Fixture fixture;
  ASSERT_TRUE(fixture.bot->start("move"));
  ASSERT_TRUE(eventually([&] { return fixture.in_voice("Server \u203a Other"); }));
  EXPECT_EQ(fixture.bot->status().botName, "Pit Wall");
  EXPECT_EQ(fixture.bot->status().servers, 1u);
  ASSERT_TRUE(eventually([&] { return fixture.heard_count() >= 1; }));
  // A second receiver left from the first channel would deliver the utterance again.
  std::this_thread::sleep_for(1s);
  {
    const std::lock_guard lock(fixture.mutex);
    // All 30 packets of the speech arrive as one utterance. Two receivers would give two entries,
    // and a split one would give shorter lengths.
    EXPECT_EQ(fixture.heard, std::vector<size_t>{30 * capture_frame_samples});
  }
  const auto gateway = fixture.told("gateway");
  ASSERT_EQ(gateway.size(), 1u);
  EXPECT_EQ(gateway[0]["intents"].as_uint64(), 129u);
  const auto joins = fixture.told("join");
  // One join for the first channel and one for the move. The move goes straight to "101" with no
  // leave between, as the empty list below shows.
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(*joins[1]["channel"].as_string(), "101");
  EXPECT_TRUE(fixture.told("leave").empty());

  fixture.bot->stop();
  EXPECT_EQ(fixture.bot->status().state, BotState::off);
  // The status is off as soon as `stop` returns, but the session closes the gateway on its own
  // thread, so the log has to be waited for.
  ASSERT_TRUE(eventually([&] { return !fixture.told("close").empty(); }));
  const json::Value close = fixture.told("close")[0];
  EXPECT_EQ(close["code"].as_uint64(), 1000u);
  EXPECT_EQ(*close["reason"].as_string(), "closing connection");
  EXPECT_EQ(fixture.told("leave").size(), 1u);
  // The stopped session writes nothing more into the status.
  std::this_thread::sleep_for(100ms);
  // The whole status is compared, so the old bot name or server count coming back would show as
  // well.
  EXPECT_EQ(json::write(fixture.bot->status()),
            R"({"botName":null,"channel":null,"error":null,"servers":0,"state":"off"})");
}

// After the call is lost the bot must go back to the same channel by itself; hearing speech shows
// that the second call works.
TEST(VoiceBot, JoinsAgainWhenTheTransportLosesTheCall) {
  Fixture fixture;
  ASSERT_TRUE(fixture.bot->start("lost"));
  ASSERT_TRUE(eventually([&] { return fixture.heard_count() >= 1; }));
  const auto joins = fixture.told("join");
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(*joins[1]["channel"].as_string(), "100");
  EXPECT_TRUE(fixture.in_voice("Server \u203a Channel"));
}

// The two tokens stand for a refusal at different moments, and both must end in the same code.
// Each case has a fixture of its own, so no status or log carries over.
TEST(VoiceBot, EndsWithTheCodeOfWhatRefusedIt) {
  struct Case {
    std::string_view token;
    std::string_view code;
  };
  for (const auto [token, code] :
       {Case{"refused", "invalidToken"}, Case{"refused-later", "invalidToken"}}) {
    SCOPED_TRACE(token);
    Fixture fixture;
    ASSERT_TRUE(fixture.bot->start(token));
    ASSERT_TRUE(eventually([&] { return fixture.bot->status().state == BotState::error; }));
    EXPECT_EQ(fixture.bot->status().error, code);
    // A stop keeps the error in sight.
    fixture.bot->stop();
    EXPECT_EQ(fixture.bot->status().state, BotState::error);
  }
}

// The process is killed from outside, with no message before it, as in a crash.
TEST(VoiceBot, ATransportKilledShowsAnErrorAndTheBotStartsAgain) {
  Fixture fixture;
  ASSERT_TRUE(fixture.bot->start("plain"));
  ASSERT_TRUE(eventually([&] { return fixture.in_voice("Server \u203a Channel"); }));
  const auto started = fixture.told("started");
  ASSERT_EQ(started.size(), 1u);
  // The fake transport logs its own process id when it starts, which gives the test something to
  // kill.
  ASSERT_EQ(::kill(static_cast<pid_t>(*started[0]["pid"].as_int64()), SIGKILL), 0);
  ASSERT_TRUE(eventually([&] { return fixture.bot->status().state == BotState::error; }));
  EXPECT_EQ(fixture.bot->status().error, "other");
  // The session is over, but its sender stays with the bot until the next stop or start, and that
  // is what `is_running` looks at.
  EXPECT_TRUE(fixture.bot->is_running());
  ASSERT_TRUE(fixture.bot->start("plain"));
  ASSERT_TRUE(eventually([&] { return fixture.in_voice("Server \u203a Channel"); }));
  // `stop` alone would keep the error; the reset of the status within `start` clears it.
  EXPECT_EQ(fixture.bot->status().error, std::nullopt);
}

// Four threads race to start. `start` lets them in one by one, and each stops the session of the
// one before, so three are closed and one stays.
TEST(VoiceBot, StartsAtTheSameTimeLeaveOneSessionRunning) {
  Fixture fixture;
  std::vector<std::thread> starts;
  for (int i = 0; i < 4; ++i) {
    starts.emplace_back([&] { EXPECT_TRUE(fixture.bot->start("plain")); });
  }
  for (auto& start : starts) {
    start.join();
  }
  ASSERT_TRUE(eventually([&] { return fixture.in_voice("Server \u203a Channel"); }));
  // Each session has a transport of its own, and each one but the last was told to close.
  ASSERT_TRUE(eventually([&] { return fixture.told("close").size() == 3; }))
      << fixture.told("close").size() << " closed";
  EXPECT_EQ(fixture.told("started").size(), 4u);
  fixture.bot->stop();
  // The fourth close shows that the session left running was the one the bot still held a sender
  // for.
  ASSERT_TRUE(eventually([&] { return fixture.told("close").size() == 4; }));
}

TEST(VoiceBot, PlaysClipsIn20MsPacketsAndAnswersTheVoiceTest) {
  Fixture fixture;
  const auto long_clip = tone_mp3(fixture.folder.path(), "long", 3.0);
  const auto short_clip = tone_mp3(fixture.folder.path(), "short", 0.4);
  // ffmpeg is optional on the machine; without it the test is skipped, not failed.
  if (!long_clip || !short_clip) {
    GTEST_SKIP() << "no ffmpeg to make the clips with";
  }
  fixture.clips["en/volta_01"] = *long_clip;
  fixture.clips["radio/bip_in"] = *short_clip;
  fixture.clips["radio/bip_out"] = *short_clip;
  // A half is exact in binary, so the volume in the answer can be compared for equality below.
  fixture.bot->set_volume(0.5f);
  ASSERT_TRUE(fixture.bot->start("plain"));
  ASSERT_TRUE(eventually([&] { return fixture.in_voice("Server \u203a Channel"); }));

  const json::Value answer = must(json::parse(fixture.bot->test("en/volta_01")));
  EXPECT_EQ(*answer["step"].as_string(), "playing");
  EXPECT_EQ(answer["ok"].as_bool(), true);
  EXPECT_EQ(*answer["mode"].as_string(), "Play");
  EXPECT_GT(answer["position"].as_uint64().value_or(0), 1'000u);
  EXPECT_EQ(answer["volume"].as_double(), 0.5);
  EXPECT_EQ(answer["clipBytes"].as_uint64(), long_clip->size());
  EXPECT_EQ(answer["connected"].as_bool(), true);

  // Counts each `speaking` message that turned speech off since the bot started, so the caller
  // passes a running total: 1 after the first clip, 2 after the lists.
  const auto quiet_again = [&](size_t times) {
    return eventually([&] {
      size_t ends = 0;
      for (const auto& speaking : fixture.told("speaking")) {
        ends += speaking["on"].as_bool() == false ? 1 : 0;
      }
      return ends >= times;
    });
  };
  // The test clip plays to its end: 3 s, then five frames of silence.
  ASSERT_TRUE(quiet_again(1));
  const auto packets = fixture.told("opus");
  // 3 s at 20 ms a packet make 150, and the five of silence make 155. The tolerance leaves room
  // for a clip that is not cut to the exact frame.
  EXPECT_NEAR(static_cast<double>(packets.size()), 155.0, 3.0);
  const auto first_ms = packets.front()["at"].as_int64().value_or(0);
  const auto last_ms = packets.back()["at"].as_int64().value_or(0);
  // 155 packets have 154 gaps between them, hence the division by one less than the count. Packets
  // sent in a burst would come out near 0 ms.
  const double spacing_ms = static_cast<double>(last_ms - first_ms) / (packets.size() - 1);
  EXPECT_NEAR(spacing_ms, 20.0, 2.0);

  // A list cuts off the one before it, and a name without a clip is skipped: one 0.4 s beep
  // and the silence, where the whole first list would have added 20 more packets.
  fixture.bot->play_clips({"radio/bip_in", "en/nothing", "radio/bip_out"});
  fixture.bot->play_clips({"radio/bip_in"});
  ASSERT_TRUE(quiet_again(2));
  // 0.4 s are 20 packets, and the silence makes 25. The log holds the first clip as well, so its
  // count is taken off.
  EXPECT_NEAR(static_cast<double>(fixture.told("opus").size() - packets.size()), 25.0, 3.0);
}

// Two failures at once: the connection goes down after the join, and the clip's bytes are no MP3.
// The answer must tell them apart, in `connected` and in `mode`.
TEST(VoiceBot, TheVoiceTestTellsOfADroppedConnectionAndAClipThatCannotPlay) {
  Fixture fixture;
  fixture.clips["en/volta_01"] = "no mp3 at all";
  ASSERT_TRUE(fixture.bot->start("dropped"));
  ASSERT_TRUE(eventually([&] { return fixture.in_voice("Server \u203a Channel"); }));
  // The transport's word that the connection is down comes just after the join.
  ASSERT_TRUE(eventually([&] {
    return must(json::parse(fixture.bot->test("en/volta_01")))["connected"].as_bool() == false;
  }));
  const json::Value answer = must(json::parse(fixture.bot->test("en/volta_01")));
  EXPECT_EQ(*answer["step"].as_string(), "notPlaying");
  EXPECT_EQ(answer["ok"].as_bool(), false);
  EXPECT_TRUE(answer["mode"].as_string()->starts_with("Errored(mp3: ")) << json::write(answer);
  EXPECT_EQ(answer["position"].as_uint64(), 0u);
  // The length of the text "no mp3 at all": the clip was found and loaded, and failed at decoding.
  EXPECT_EQ(answer["clipBytes"].as_uint64(), 13u);
}

TEST(VoiceBot, TokensAndTestsOfAStoppedBot) {
  Fixture fixture;
  // 33 characters with the spaces but 29 without, one short of the limit, so this passes if the
  // check forgets to trim.
  const std::string short_token = "  " + std::string(29, 'x') + "  ";
  EXPECT_EQ(corvane::testing::error_of(fixture.bot->check_token(short_token)), "invalidToken");
  // Nothing was started for it.
  EXPECT_TRUE(fixture.told().empty());
  // Exactly the shortest length accepted. This one does ask the transport, whose reply carries the
  // owner.
  const auto application = fixture.bot->check_token(std::string(30, 'x'));
  ASSERT_TRUE(application) << application.error();
  EXPECT_EQ(application->ownerId, 41u);
  EXPECT_EQ(fixture.bot->test("en/volta_01"), R"({"ok":false,"step":"notRunning"})");
  // With no session the clip is dropped without an error, while the volume below is kept for a
  // later start.
  fixture.bot->play_clip("radio/bip_in");
  fixture.bot->set_volume(1.7f);
  EXPECT_EQ(fixture.bot->volume(), 1.0f);
  fixture.bot->set_volume(-0.2f);
  EXPECT_EQ(fixture.bot->volume(), 0.0f);
}

// Three replies cover the choice: a team's owner wins, 77 over 41; an empty one falls back to the
// application's own, 41; with both empty there is an error and no owner of 0. The ids come as
// strings and are compared as numbers.
TEST(ReadApplication, FollowsTheTeamsOwnerFirst) {
  struct Case {
    std::string_view reply;
    std::optional<uint64_t> owner;
  };
  for (const auto [reply, owner] : {
           Case{R"({"id":"5","name":"A","owner":"41","teamOwner":"77"})", 77},
           Case{R"({"id":"5","name":"A","owner":"41","teamOwner":""})", 41},
           Case{R"({"id":"5","name":"A","owner":"","teamOwner":""})", std::nullopt},
       }) {
    const auto application = read_application(must(json::parse(reply)));
    if (owner) {
      ASSERT_TRUE(application) << reply;
      EXPECT_EQ(application->ownerId, *owner);
      EXPECT_EQ(application->id, 5u);
    } else {
      EXPECT_EQ(corvane::testing::error_of(application), "the application has no owner");
    }
  }
}

}  // namespace
}  // namespace corvane::discord_bot
