#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "base/channel.h"
#include "base/result.h"
#include "discord/bot_command.h"
#include "discord/bot_status.h"
#include "discord/transport.h"

// One run of the bot: from the token to the stop. It follows the application's owner from voice
// channel to voice channel, plays the clips that the handle asks for and hands the owner's speech
// to the listener.
namespace corvane::discord_bot {

// How the transport makes voice connections.
struct VoiceSettings {
  // The one transport encryption used, whatever the voice server prefers.
  std::string encryption = "aead_aes256_gcm_rtpsize";
  // For Discord's answer to a request to join, which names the voice server: a join whose answer
  // is late fails.
  std::chrono::milliseconds handshake_limit{10'000};
  // For each connection to the voice server, up to its end-to-end group: a late one is made again.
  std::chrono::milliseconds connection_limit{10'000};
  // Connections made again, after a late or a lost one: the wait doubles from the first to the
  // last, give or take the jitter, for at most `retries` in a row.
  std::chrono::milliseconds retry_first{250};
  std::chrono::milliseconds retry_last{10'000};
  double retry_jitter = 0.1;
  int retries = 5;
};

// Where Discord is: the transport's program, and the REST base address (empty: Discord's own).
struct BotSetup {
  TransportCommand transport;
  std::string api;
  VoiceSettings voice;
};

// What a session shares with its handle.
struct SessionParts {
  std::string token;
  std::shared_ptr<SharedStatus> status;
  uint64_t generation = 0;
  ClipLoader clips;
  std::shared_ptr<std::atomic<float>> volume;
  std::shared_ptr<ListenerSlot> listeners;
  BotSetup setup;
};

// Runs until a stop, the transport's end or a refused token; the error text is what ended it.
// `inputs` carries the handle's commands; the session adds the transport's messages to it.
Status run_session(SessionParts parts, Sender<SessionInput> self, Receiver<SessionInput> inputs);

// The application of a token, from a transport's reply to "lookup": the owner is the team's owner
// when the application belongs to a team.
Result<ApplicationInfo> read_application(const json::Value& reply);

// Asks a transport of its own for the token's application; "network" after `limit`.
Result<ApplicationInfo> fetch_application(const BotSetup& setup, std::string_view token,
                                          std::chrono::milliseconds limit);

}  // namespace corvane::discord_bot
