#pragma once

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

// Where Discord is: the transport's program, and the REST base address (empty: Discord's own).
struct BotSetup {
  TransportCommand transport;
  std::string api;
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
