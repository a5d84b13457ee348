/*
 * Runs a whole VoiceBot with its Node transport against a fake Discord, a second Node program on
 * loopback. FakeDiscord starts that program through the same Transport class, keeps the messages
 * it reports as notes, and supplies the port and certificate from which bot_for builds the bot's
 * setup. A test starts the bot, steers the fake with tell, and then looks at the notes, the bot's
 * status, the listener or the log. Notes are only appended, so tests use counts and offsets to
 * tell new traffic from old.
 */
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/json.h"
#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "discord/clip_audio.h"
#include "discord/testing/tone_clip.h"
#include "discord/transport.h"
#include "discord/voice_bot.h"
#include "logging/log_file.h"

namespace corvane::discord_bot {
namespace {

using corvane::testing::error_of;
using corvane::testing::eventually;
using namespace std::chrono_literals;

// Discord's REST API and gateway on loopback, and what they were asked.
class FakeDiscord {
 public:
  // Blocks until the fake reports "listening", because the bot's setup needs the port and
  // certificate from that note. If none comes within the limit, the port stays 0 and the
  // certificate empty, and the tests fail later at their own checks.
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
    port_ = listening ? (*listening)["port"].as_uint64().value_or(0) : 0;
    const std::string* certificate = listening ? (*listening)["certificate"].as_string() : nullptr;
    certificate_ = certificate != nullptr ? *certificate : "";
  }

  // The result of the send is dropped; a test sees whether the message took effect from the notes,
  // the status or the listener.
  void tell(const json::Raw& message) { std::ignore = transport_->send(message.text); }
  const std::string& certificate() const { return certificate_; }
  std::string dump() {
    const std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& note : notes_) {
      text += json::write(note) + "\n";
    }
    return text;
  }
  // Returns copies, so a test can go through them without the lock while the transport's handler
  // adds more.
  std::vector<json::Value> notes(std::string_view op) {
    const std::lock_guard lock(mutex_);
    std::vector<json::Value> found;
    for (const auto& note : notes_) {
      if (const std::string* name = note["op"].as_string(); name != nullptr && *name == op) {
        found.push_back(note);
      }
    }
    return found;
  }

  std::string api() const { return fmt::format("http://127.0.0.1:{}/api", port_); }

  // Finds the first note of that name, even one that arrived before the call. It cannot wait for a
  // second one; tests that need this poll the number of notes instead.
  std::optional<json::Value> wait_for(std::string_view op, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex_);
    std::optional<json::Value> found;
    changed_.wait_for(lock, limit, [&] {
      for (const auto& note : notes_) {
        if (const std::string* name = note["op"].as_string(); name != nullptr && *name == op) {
          // Copied while the lock is held, since a later push_back may move the notes in memory.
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
  // Declared after the mutex, the condition variable and the notes, which its handler uses, and
  // therefore destroyed before them.
  std::unique_ptr<Transport> transport_;
  uint64_t port_ = 0;
  std::string certificate_;
};

// The transport of the checkout, or the one installed under CORVANE_INSTALLED_PREFIX with its
// packages and runtime.
std::vector<std::string> transport_arguments() {
  // With the prefix set, the same tests run the installed transport with the Node runtime that was
  // installed beside it, instead of the "node" found on the path.
  if (const char* prefix = std::getenv("CORVANE_INSTALLED_PREFIX")) {
    const Path lib = Path(prefix) / "lib/corvane";
    return {(lib / "node/bin/node").string(), (lib / "discord-transport/transport.mjs").string()};
  }
  return {"node", CORVANE_SOURCE_DIR "/discord/transport/transport.mjs"};
}

VoiceBot bot_for(const FakeDiscord& discord, ClipLoader clips = {}, VoiceSettings voice = {}) {
  if (!clips) {
    // Tests that play nothing pass no loader and get one that knows no clip, so the bot always
    // receives a callable.
    clips = [](std::string_view) { return std::nullopt; };
  }
  return VoiceBot(
      std::move(clips),
      BotSetup{.transport = {.arguments = transport_arguments(),
                             .environment = {"NODE_EXTRA_CA_CERTS=" + discord.certificate()}},
               .api = discord.api(),
               .voice = std::move(voice)});
}

// The bot's requests to be in a voice channel, as the gateway saw them.
std::vector<json::Value> join_requests(FakeDiscord& discord) {
  std::vector<json::Value> joins = discord.notes("voiceState");
  // A voice state with a null channel asks to leave, so it is not counted as a join.
  std::erase_if(joins, [](const json::Value& note) { return note["channel"].is_null(); });
  return joins;
}

TEST(DiscordTransport, ChecksTokensWithDiscordsApplication) {
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  // With a four-letter prefix this makes a token of 30 characters. The prefix is what differs
  // between the tokens below, and the fake's answers differ with it.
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
  // The owner here is the team's, 77, and not the 41 of the application without a team.
  EXPECT_EQ(team->ownerId, 77u);
  // One request each for the refused, the own and the team token; the short one added none.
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
  // Discord sends no voice to a deafened member, and the bot has to hear its owner.
  EXPECT_EQ((*voice_state)["deaf"].as_bool(), false);
  // Ready shows the bot waiting; the server count comes with the join's outcome.
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::waiting; }));
  EXPECT_EQ(bot.status().botName, "Pit Wall");
  bot.stop();
  // Waits for the fake's side of the close: the code shows that the gateway connection was closed
  // in order and not just dropped with the process.
  const auto closed = discord.wait_for("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ((*closed)["code"].as_uint64(), 1000u);
  EXPECT_EQ(*(*closed)["reason"].as_string(), "closing connection");
}

TEST(DiscordTransport, AGatewayRefusalEndsTheBotAsAnInvalidTokenAndNoLogHoldsTheToken) {
  corvane::testing::TempFolder logs;
  // The log goes to a folder of this test, so that the search below reads what this run wrote.
  ASSERT_TRUE(logging::init(logs.path()));
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  // Two tokens with different padding, so that a leak of either can be found in the log by its own
  // text.
  const std::string refused = "bad-" + std::string(26, 'r');
  const std::string gone = "gone" + std::string(26, 'g');
  EXPECT_EQ(error_of(bot.check_token(refused)), "invalidToken");
  // Starting succeeds although the token is no good: the refusal arrives later, through the
  // status.
  ASSERT_TRUE(bot.start(gone));
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::error; }));
  EXPECT_EQ(bot.status().error, "invalidToken");
  ASSERT_TRUE(bot.start(refused));
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::error; }));
  const std::string log = logging::read_diagnostic_log(logs.path(), 1 << 20);
  // Shows first that the stop was logged at all; without it, an empty log would pass the two
  // searches for the tokens.
  EXPECT_NE(log.find("discord bot stopped: "), std::string::npos) << log;
  EXPECT_EQ(log.find(refused), std::string::npos);
  EXPECT_EQ(log.find(gone), std::string::npos);
  EXPECT_EQ(json::write(bot.status()).find(refused), std::string::npos);
}

// The mean level of decoded packets, 0 for silence.
double level_of(const std::vector<json::Value>& packets) {
  // One decoder takes all packets in order, because Opus predicts each packet from those before
  // it.
  auto decoder = OpusReceiver::create().value();
  double sum = 0;
  size_t count = 0;
  for (const auto& packet : packets) {
    const auto bytes = from_base64(*packet["data"].as_string());
    if (!bytes) {
      continue;
    }
    // A packet that cannot be decoded adds no samples, so it changes neither the sum nor the
    // count.
    for (const int16_t sample : decoder.decode(as_text(*bytes)).value_or(std::vector<int16_t>{})) {
      sum += std::abs(sample);
      ++count;
    }
  }
  return count == 0 ? 0 : sum / static_cast<double>(count);
}

// The tones that the packets carry, high (880 Hz) or low (440 Hz), one letter for each stretch of
// sound; silence between them is skipped.
std::string tones_of(const std::vector<json::Value>& packets) {
  // Counts sign changes in each 20 ms packet: 880 Hz crosses zero 880 * 2 * 0.02 = 35 times, 440
  // Hz half as often, and the limit of 26 lies midway.
  auto decoder = OpusReceiver::create().value();
  std::string tones;
  for (const auto& packet : packets) {
    const auto bytes = from_base64(*packet["data"].as_string());
    const auto samples =
        decoder.decode(as_text(bytes.value_or(Bytes{}))).value_or(std::vector<int16_t>{});
    size_t crossings = 0;
    int loud = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
      crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
      loud += std::abs(samples[i]) > 2'000 ? 1 : 0;
    }
    // Fewer than 100 of the packet's 320 samples are loud: silence or the faint edge of a clip,
    // where the crossings would say nothing about the tone.
    if (loud < 100) {
      continue;
    }
    // 20 ms hold 35 crossings of the high tone and 18 of the low one.
    const char tone = crossings > 26 ? 'H' : 'L';
    // Equal neighbours fold into one letter, so packets heard as H, H, L, L, L, H give "HLH".
    if (tones.empty() || tones.back() != tone) {
      tones.push_back(tone);
    }
  }
  return tones;
}

TEST(DiscordTransport, SpeaksAndHearsThroughAnEndToEndGroupAndFollowsAMove) {
  FakeDiscord discord;
  corvane::testing::TempFolder folder;
  // Two seconds of the low tone, 100 packets of 20 ms; the beeps below last 0.4 s each, 20
  // packets, at twice the pitch so that tones_of can tell them apart.
  const auto clip = testing::tone_mp3(folder.path(), "clip", 2.0);
  if (!clip) {
    GTEST_SKIP() << "no ffmpeg to make the clip with";
  }
  const auto beep = testing::tone_mp3(folder.path(), "beep", 0.4, 880);
  VoiceBot bot = bot_for(discord, [&](std::string_view name) -> std::optional<std::string> {
    if (name == "radio/bip_in" || name == "radio/bip_out") {
      return beep;
    }
    return name == "en/volta_01" || name == "en/max/lap" ? std::optional(*clip) : std::nullopt;
  });
  std::mutex mutex;
  std::vector<size_t> heard;
  bot.set_listener([&](std::vector<float> samples) {
    // The listener may run on another thread than the test, so both sides take this mutex around
    // the list.
    const std::lock_guard lock(mutex);
    heard.push_back(samples.size());
  });
  const auto heard_count = [&] {
    const std::lock_guard lock(mutex);
    return heard.size();
  };
  ASSERT_TRUE(bot.start("good" + std::string(26, 'x')));
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::inVoice; }, 20s))
      << json::write(bot.status()) << discord.dump();
  EXPECT_EQ(bot.status().channel, "Server \u203a Channel");
  EXPECT_FALSE(discord.notes("daveGroup").empty());
  // Not the voice server's first choice.
  const auto protocol = discord.wait_for("selectProtocol");
  ASSERT_TRUE(protocol);
  EXPECT_EQ(json::write((*protocol)["mode"]), "\"aead_aes256_gcm_rtpsize\"");

  const json::Value answer = json::parse(bot.test("en/volta_01")).value();
  EXPECT_EQ(*answer["step"].as_string(), "playing");
  EXPECT_GT(answer["position"].as_uint64().value_or(0), 0u);
  EXPECT_EQ(answer["connected"].as_bool(), true);
  // The 2 s clip alone makes 100 packets, so the level below is taken over its whole length.
  ASSERT_TRUE(eventually([&] { return discord.notes("rtp").size() >= 100; }));
  EXPECT_GT(level_of(discord.notes("rtp")), 1'000.0);
  EXPECT_TRUE(discord.notes("rtpError").empty());

  // The owner speaks, a stranger beside: one utterance of the owner's 30 packets.
  discord.tell(json::object("op", "speak", "packets", testing::spoken_packets()));
  ASSERT_TRUE(eventually([&] { return heard_count() >= 1; }));
  // Junk on the socket ends neither the transport nor the hearing.
  discord.tell(json::object("op", "junk"));
  // Gives the junk time to arrive before the owner speaks again; the second utterance then proves
  // that hearing survived it.
  std::this_thread::sleep_for(200ms);
  discord.tell(json::object("op", "speak", "packets", testing::spoken_packets()));
  ASSERT_TRUE(eventually([&] { return heard_count() >= 2; }));
  discord.tell(json::object("op", "move", "channel", "101"));
  ASSERT_TRUE(eventually([&] { return bot.status().channel == "Server \u203a Other"; }, 20s));
  // Speaks again after the move, since the new channel needs its own connection and group before
  // anything can be heard there.
  discord.tell(json::object("op", "speak", "packets", testing::spoken_packets()));
  ASSERT_TRUE(eventually([&] { return heard_count() >= 3; }));
  // Leaves time for an utterance too many to show up; the list below must hold exactly three.
  std::this_thread::sleep_for(1s);
  {
    const std::lock_guard lock(mutex);
    // 30 packets of 320 samples make 9,600, or 0.6 s at 16 kHz. Speech of the stranger would add
    // an entry or change a size.
    EXPECT_EQ(heard, (std::vector<size_t>{9'600, 9'600, 9'600}));
  }

  // A call-out after the test clip has ended: its beeps and clip as paced packets, 2.8 s of
  // sound and the five frames of silence.
  ASSERT_TRUE(eventually([&] { return discord.notes("rtp").size() >= 105; }));
  // Lets stragglers of the test clip land before the count is taken, as everything after that
  // offset is read as the call-out.
  std::this_thread::sleep_for(200ms);
  const size_t before = discord.notes("rtp").size();
  bot.play_clips({"radio/bip_in", "en/max/lap", "radio/bip_out"});
  // 0.4 + 2.0 + 0.4 s are 140 packets, and the five of silence make 145. The check after the pause
  // also catches packets too many, with three either way allowed.
  ASSERT_TRUE(eventually([&] { return discord.notes("rtp").size() >= before + 145; }));
  std::this_thread::sleep_for(200ms);
  auto callout = discord.notes("rtp");
  EXPECT_NEAR(static_cast<double>(callout.size() - before), 145.0, 3.0);
  callout.erase(callout.begin(), callout.begin() + static_cast<ptrdiff_t>(before));
  EXPECT_GT(level_of(callout), 1'000.0);
  // The order shows that the three clips ran one after another: mixed together they would not give
  // three separate stretches.
  EXPECT_EQ(tones_of(callout), "HLH");
  // The mean gap between arrivals: 145 packets have 144 gaps, and 2,880 ms over them give 20. A
  // burst sent at once would come out near 0.
  const auto spacing_ms = static_cast<double>(callout.back()["at"].as_int64().value_or(0) -
                                              callout.front()["at"].as_int64().value_or(0)) /
                          static_cast<double>(callout.size() - 1);
  EXPECT_NEAR(spacing_ms, 20.0, 2.0);

  bot.stop();
  const auto closed = discord.wait_for("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ((*closed)["code"].as_uint64(), 1000u);
}

TEST(DiscordTransport, AVoiceServerThatKeepsClosingIsAskedAgainFiveTimesWithBackOff) {
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  ASSERT_TRUE(bot.start("e2ee" + std::string(26, 'x')));
  ASSERT_TRUE(eventually([&] { return bot.status().error == "voice"; }, 20s))
      << json::write(bot.status()) << discord.dump();
  // Giving up on the voice channel sets the error but does not end the session: the bot goes back
  // to waiting.
  EXPECT_EQ(bot.status().state, BotState::waiting);
  // The first join and five more, each after twice the wait before it, less the jitter.
  const auto joins = join_requests(discord);
  ASSERT_EQ(joins.size(), 6u) << discord.dump();
  // The shortest waits allowed are 225, 450, 900, 1,800 and 3,600 ms. Only this lower bound is
  // checked, because the time spent on each failed connection comes on top.
  double least_ms = 250 * 0.9;
  for (size_t i = 1; i < joins.size(); ++i, least_ms *= 2) {
    const int64_t gap_ms =
        joins[i]["at"].as_int64().value_or(0) - joins[i - 1]["at"].as_int64().value_or(0);
    EXPECT_GE(static_cast<double>(gap_ms), least_ms) << "before join " << i;
  }
}

TEST(DiscordTransport, ALateHandshakeFailsTheJoinAndALateConnectionIsMadeAgain) {
  struct Case {
    std::string_view token;
    size_t joins;
    std::string_view reason;
  };
  // Limits far below the join's own 30 s: the failure comes from the limit that passed.
  const VoiceSettings voice{.handshake_limit = 300ms,
                            .connection_limit = 300ms,
                            .retry_first = 20ms,
                            .retry_last = 100ms};
  // A late answer to the join request fails it after one request; a voice server that never
  // completes the connection is tried once and then five times more. The waits between are about
  // 20, 40, 80, 100 and 100 ms, as the last limit caps the doubling.
  for (const auto [token, joins, reason] : {
           Case{"slow", 1, "timed out waiting for Discord to name the voice server"},
           Case{"hang", 6, "timed out connecting to the voice server"},
       }) {
    SCOPED_TRACE(token);
    // Each case gets a fresh log folder, fake and bot, so neither the log text nor the join count
    // can come from the case before.
    corvane::testing::TempFolder logs;
    ASSERT_TRUE(logging::init(logs.path()));
    FakeDiscord discord;
    VoiceBot bot = bot_for(discord, {}, voice);
    ASSERT_TRUE(bot.start(std::string(token) + std::string(26, 'x')));
    ASSERT_TRUE(eventually([&] { return bot.status().error == "voice"; }))
        << json::write(bot.status()) << discord.dump();
    EXPECT_EQ(bot.status().state, BotState::waiting);
    const auto requests = join_requests(discord);
    ASSERT_EQ(requests.size(), joins) << discord.dump();
    // Each connection was given its whole limit before it was asked for again.
    for (size_t i = 1; i < requests.size(); ++i) {
      EXPECT_GE(
          requests[i]["at"].as_int64().value_or(0) - requests[i - 1]["at"].as_int64().value_or(0),
          300)
          << "before join " << i;
    }
    const std::string log = logging::read_diagnostic_log(logs.path(), 1 << 20);
    // The status says just "voice" in both cases; the log alone tells which of the two limits
    // passed.
    EXPECT_NE(
        log.find(fmt::format(
            "discord: cannot join the voice channel: failed to join voice channel: {}", reason)),
        std::string::npos)
        << log;
  }
}

TEST(DiscordTransport, AVoiceServerThatClosesIsJoinedAgain) {
  // 4014 leaves the library's connection disconnected; after any other code it rejoins by itself.
  for (const int code : {4014, 4006}) {
    SCOPED_TRACE(code);
    FakeDiscord discord;
    VoiceBot bot = bot_for(discord);
    std::atomic<int> heard = 0;
    bot.set_listener([&](std::vector<float>) { ++heard; });
    ASSERT_TRUE(bot.start("good" + std::string(26, 'x')));
    ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::inVoice; }, 20s));
    discord.tell(json::object("op", "closeVoice", "code", code));
    // The second group proves the new connection. The status would not do, as it may still read
    // inVoice from before the close.
    ASSERT_TRUE(eventually([&] { return discord.notes("daveGroup").size() >= 2; }, 20s))
        << discord.dump();
    // One join at the start and one after the close, for either code: the library's own rejoin and
    // the bot's must not both ask.
    EXPECT_EQ(join_requests(discord).size(), 2u);
    discord.tell(json::object("op", "speak", "packets", testing::spoken_packets()));
    // Speech that reaches the listener shows that the receiving side was set up again too, not
    // only the connection.
    ASSERT_TRUE(eventually([&] { return heard >= 1; }));
    EXPECT_EQ(bot.status().state, BotState::inVoice);
  }
}

TEST(DiscordTransport, AProposalForAStrangerCostsTheCallAndTheBotJoinsAgain) {
  FakeDiscord discord;
  VoiceBot bot = bot_for(discord);
  std::atomic<int> heard = 0;
  bot.set_listener([&](std::vector<float>) { ++heard; });
  ASSERT_TRUE(bot.start("good" + std::string(26, 'x')));
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::inVoice; }, 20s))
      << discord.dump();
  discord.tell(json::object("op", "proposeStranger"));
  // The voice library throws on it, and its socket would take nothing more: a new connection
  // with a new group, in the same transport.
  ASSERT_TRUE(eventually([&] { return discord.notes("daveGroup").size() >= 2; }, 20s))
      << discord.dump();
  // Checked after the second group was seen, since inVoice by itself could still belong to the
  // lost call.
  ASSERT_TRUE(eventually([&] { return bot.status().state == BotState::inVoice; }, 20s));
  EXPECT_EQ(join_requests(discord).size(), 2u);
  discord.tell(json::object("op", "speak", "packets", testing::spoken_packets()));
  ASSERT_TRUE(eventually([&] { return heard >= 1; }));
  // A call that was recovered leaves no error behind for the page to show.
  EXPECT_EQ(bot.status().error, std::nullopt);
}

}  // namespace
}  // namespace corvane::discord_bot
