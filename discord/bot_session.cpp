/*
 * Runs one Discord voice session that follows the application's owner into voice channels, plays
 * clips there and passes on what it hears. Transport messages and the handle's commands share one
 * queue, and run() handles them one at a time, so the session's state changes in queue order.
 * Start-up comes first: token, application lookup, user, then gateway and voice settings. After
 * that, gateway events update where the owner is, follow_owner() compares that with where the bot
 * is, and join() and joined() carry the bot over in two steps. The voice clock holds the current
 * call and hands its packets back to be sent through the transport.
 */
#include "discord/bot_session.h"

#include <chrono>
#include <map>
#include <thread>

#include "base/encoding.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/overloaded.h"
#include "discord/voice_call.h"
#include "logging/log.h"

namespace corvane::discord_bot {
namespace {

constexpr logging::Target logger("corvane_discord");
// How long a join may stay unanswered before run() treats it as failed.
constexpr auto join_limit = std::chrono::seconds(30);
constexpr auto test_wait = std::chrono::milliseconds(1'500);
// Applies to each await_reply() on its own, so the two waits of a start-up may take up to 30 s
// together.
constexpr auto start_limit = std::chrono::seconds(15);
constexpr std::string_view transport_ended = "the Discord transport ended";

// Takes an id written as a string or as a number: "42" and 42 both give 42. Anything else, null
// included, gives 0, which callers read as "no id".
uint64_t id_of(const json::Value& value) {
  if (const std::string* text = value.as_string()) {
    return parse_number<uint64_t>(*text).value_or(0);
  }
  return value.as_uint64().value_or(0);
}

std::string text_of(const json::Value& value) {
  const std::string* text = value.as_string();
  return text != nullptr ? *text : std::string();
}

// The view borrows the message's own string, so it must not be used after the message is moved or
// destroyed. A message without a text op gives an empty view, which matches no kind.
std::string_view op_of(const json::Value& message) {
  const std::string* op = message["op"].as_string();
  return op != nullptr ? std::string_view(*op) : std::string_view();
}

// Equality compares both ids, so another channel of the same server is a different place.
struct Place {
  uint64_t server = 0;
  uint64_t channel = 0;
  friend bool operator==(const Place&, const Place&) = default;
};

// At most one of current_ and pending_ is set: a join clears the first, and its answer moves the
// place from the second to the first.
class Session {
 public:
  Session(SessionParts parts, Sender<SessionInput> self, Receiver<SessionInput> inputs)
      : parts_(std::move(parts)), self_(std::move(self)), inputs_(std::move(inputs)) {}

  Status run();

 private:
  // Waits for the transport's reply of kind `op`; commands meanwhile are answered as if out of
  // voice. Nothing after a stop.
  Result<std::optional<json::Value>> await_reply(std::string_view op);
  // Needs transport_, which run() sets before anything else. The result of a send is ignored; the
  // loop learns of the transport's end from TransportGone in the queue.
  void send(const json::Raw& message) { std::ignore = transport_->send(message.text); }
  void write_status(const std::function<void(BotStatus&)>& change) {
    std::ignore = parts_.status->update(parts_.generation, change);
  }

  // Gives the text that ends the session, if the message does.
  std::optional<std::string> handle_message(const json::Value& message);
  void handle_event(std::string_view kind, const json::Value& data);
  void follow_owner(bool servers_changed);
  void join(Place target);
  void leave(uint64_t server);
  void joined(Place place, std::optional<std::string> error);
  void refresh_status(std::optional<Place> place);
  // False on a stop.
  bool handle_command(BotCommand& command);
  void play_clip(const std::string& name);
  void play_clips(const std::vector<std::string>& names);
  std::string test(const std::string& name);
  float volume() const { return parts_.volume->load(); }
  void end();

  SessionParts parts_;
  // Copied into the transport's callbacks, so that its messages enter the same queue as the
  // commands.
  Sender<SessionInput> self_;
  Receiver<SessionInput> inputs_;
  // Declared before clock_ and so destroyed after it: the clock's callback sends through this
  // transport.
  std::unique_ptr<Transport> transport_;
  // Null until start-up is over. Commands can arrive before that, so code they reach checks
  // current_ first, which is set only once the clock exists.
  std::unique_ptr<VoiceClock> clock_;
  ApplicationInfo application_;
  std::map<uint64_t, std::string> guild_names_;
  std::map<uint64_t, std::string> channel_names_;
  // Server id to the channel the owner is in there. It has no entry for a server where the owner
  // is not in voice, or where the last join failed.
  std::map<uint64_t, uint64_t> owner_voice_;
  std::optional<Place> current_;
  std::optional<Place> pending_;
  // Has a meaning only while pending_ is set.
  std::chrono::steady_clock::time_point pending_deadline_;
};

// The limit covers the whole wait, not each message. Messages of other kinds are dropped here, so
// nothing that must be kept may be requested from the transport before start-up is over.
Result<std::optional<json::Value>> Session::await_reply(std::string_view op) {
  const auto deadline = std::chrono::steady_clock::now() + start_limit;
  while (true) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      return fail("timed out");
    }
    std::optional<SessionInput> input = inputs_.receive_for(left);
    if (!input) {
      // An empty result does not decide anything by itself; the top of the loop checks the
      // deadline again.
      continue;
    }
    if (auto* command = std::get_if<BotCommand>(&*input)) {
      if (!handle_command(*command)) {
        return std::optional<json::Value>();
      }
      continue;
    }
    if (std::holds_alternative<TransportGone>(*input)) {
      return fail(std::string(transport_ended));
    }
    auto& message = std::get<json::Value>(*input);
    if (op_of(message) == "failed") {
      return fail(text_of(message["error"]));
    }
    if (op_of(message) == op) {
      return std::optional<json::Value>(std::move(message));
    }
  }
}

// Returns success only after a Stop. A failed start-up, the transport's end and a closed gateway
// all come back as errors.
Status Session::run() {
  transport_ = TRY(Transport::start(
      parts_.setup.transport,
      [self = self_](json::Value message) { self.send(SessionInput(std::move(message))); },
      [self = self_] { self.send(TransportGone{}); }));
  send(json::object("op", "token", "token", parts_.token, "api", parts_.setup.api));
  send(json::object("op", "lookup"));
  const auto app_reply = TRY(await_reply("application"));
  if (!app_reply) {
    end();
    return {};
  }
  application_ = TRY(read_application(*app_reply));
  send(json::object("op", "user"));
  const auto user_reply = TRY(await_reply("user"));
  if (!user_reply) {
    end();
    return {};
  }
  write_status([&](BotStatus& status) { status.botName = application_.name; });
  clock_ = std::make_unique<VoiceClock>([this](uint64_t guild, const VoiceCall::Outgoing& out) {
    if (out.speaking) {
      send(json::object("op", "speaking", "guild", std::to_string(guild), "on", *out.speaking));
    }
    if (out.packet) {
      send(json::object("op", "opus", "guild", std::to_string(guild), "data",
                        to_base64(as_bytes(*out.packet))));
    }
  });
  // Requested only now because await_reply() would drop the events, and handle_event() needs the
  // owner's id to tell whose voice state it sees.
  send(json::object("op", "gateway", "intents", 129));
  const VoiceSettings& voice = parts_.setup.voice;
  send(json::object("op", "voice", "encryption", voice.encryption, "handshakeMs",
                    voice.handshake_limit.count(), "connectMs", voice.connection_limit.count(),
                    "retryFirstMs", voice.retry_first.count(), "retryLastMs",
                    voice.retry_last.count(), "retryJitter", voice.retry_jitter, "retries",
                    voice.retries));
  while (true) {
    std::optional<SessionInput> input;
    // Only a pending join needs a time limit. Without one the loop sleeps until something arrives.
    if (pending_) {
      input = inputs_.receive_for(pending_deadline_ - std::chrono::steady_clock::now());
      if (!input && std::chrono::steady_clock::now() >= pending_deadline_) {
        // A timeout takes the same path as a refusal by the transport. The place is passed by
        // value, since joined() clears pending_ before it uses the server id.
        joined(*pending_, "timed out");
        continue;
      }
    } else {
      input = inputs_.receive();
    }
    if (!input) {
      continue;
    }
    if (auto* command = std::get_if<BotCommand>(&*input)) {
      if (!handle_command(*command)) {
        end();
        return {};
      }
      continue;
    }
    if (std::holds_alternative<TransportGone>(*input)) {
      // The clock goes first, so that its callback no longer sends to a transport that has ended.
      clock_.reset();
      return fail(std::string(transport_ended));
    }
    if (auto ending = handle_message(std::get<json::Value>(*input))) {
      clock_.reset();
      return fail(std::move(*ending));
    }
  }
}

// A returned text makes run() fail with it; nullopt keeps the session going. Unknown kinds are
// ignored.
std::optional<std::string> Session::handle_message(const json::Value& message) {
  const std::string_view op = op_of(message);
  if (op == "event") {
    handle_event(text_of(message["t"]), message["d"]);
    return std::nullopt;
  }
  if (op == "gatewayError") {
    // Texts of the transport's own; raw events never reach them.
    logger.debug("discord gateway: {}", text_of(message["text"]));
    return std::nullopt;
  }
  if (op == "gatewayClosed") {
    const uint64_t code = message["code"].as_uint64().value_or(0);
    if (code == 4004) {
      return "gateway closed with code 4004: authentication failed";
    }
    return "gateway closed";
  }
  if (op == "joined" || op == "joinFailed") {
    const Place place{id_of(message["guild"]), id_of(message["channel"])};
    joined(place,
           op == "joined" ? std::nullopt : std::optional<std::string>(text_of(message["error"])));
    return std::nullopt;
  }
  if (op == "callLost") {
    // The transport dropped the connection after a fault of its own: join afresh.
    const uint64_t server = id_of(message["guild"]);
    if (current_ && current_->server == server) {
      clock_->set_call(nullptr);
      // With the place still set, follow_owner() would find the owner's place equal to the bot's
      // and do nothing. Cleared, it counts as being nowhere and a new join is sent.
      current_.reset();
      follow_owner(false);
    }
    return std::nullopt;
  }
  if (op == "speakingUser" || op == "audio" || op == "connection") {
    const std::shared_ptr<VoiceCall> call = clock_ ? clock_->call() : nullptr;
    // Voice messages count only for the server of the present call; one that arrives late, after a
    // move to another server, is dropped.
    if (!call || call->guild != id_of(message["guild"])) {
      return std::nullopt;
    }
    if (op == "connection") {
      call->set_connected(message["ready"].as_bool().value_or(false));
      return std::nullopt;
    }
    const auto source = message["ssrc"].as_uint64();
    if (!source) {
      return std::nullopt;
    }
    if (op == "speakingUser") {
      const uint64_t user = id_of(message["user"]);
      // An id of 0 means the user is not known, and the receiver is told so instead of being given
      // a user 0.
      call->receiver().speaking(user != 0 ? std::optional(user) : std::nullopt,
                                static_cast<uint32_t>(*source));
      return std::nullopt;
    }
    auto packet = from_base64(text_of(message["data"]));
    const auto sequence = message["seq"].as_uint64();
    // A packet with unreadable base64 or no sequence number is dropped. The casts keep the low 32
    // and 16 bits, so a sequence of 65536 would become 0.
    if (packet && sequence) {
      call->received(static_cast<uint32_t>(*source), static_cast<uint16_t>(*sequence),
                     std::string(as_text(*packet)));
    }
  }
  return std::nullopt;
}

// Updates the names and the owner's places, then lets follow_owner() act on the result. That call
// comes after every event except an unavailable server, and does nothing when neither the place
// nor the servers changed.
void Session::handle_event(std::string_view kind, const json::Value& data) {
  bool servers_changed = false;
  if (kind == "READY") {
    refresh_status(current_);
  } else if (kind == "CHANNEL_UPDATE") {
    if (const std::string* name = data["name"].as_string()) {
      channel_names_[id_of(data["id"])] = *name;
    }
  } else if (kind == "GUILD_CREATE") {
    if (data["unavailable"].as_bool().value_or(false)) {
      return;
    }
    const uint64_t server = id_of(data["id"]);
    guild_names_[server] = text_of(data["name"]);
    if (const auto* channels = data["channels"].as_array()) {
      for (const auto& channel : *channels) {
        if (const std::string* name = channel["name"].as_string()) {
          channel_names_[id_of(channel["id"])] = *name;
        }
      }
    }
    // The event carries the server's full list of voice states, so the old entry goes first: if
    // the owner is not in the list, they are not in voice there.
    owner_voice_.erase(server);
    if (const auto* states = data["voice_states"].as_array()) {
      for (const auto& state : *states) {
        if (id_of(state["user_id"]) == application_.ownerId) {
          if (const uint64_t channel = id_of(state["channel_id"])) {
            owner_voice_[server] = channel;
          }
          break;
        }
      }
    }
    servers_changed = true;
  } else if (kind == "GUILD_DELETE") {
    const uint64_t server = id_of(data["id"]);
    guild_names_.erase(server);
    // If the bot is in this server, the missing entry makes follow_owner() leave it.
    owner_voice_.erase(server);
    servers_changed = true;
  } else if (kind == "VOICE_STATE_UPDATE") {
    const uint64_t server = id_of(data["guild_id"]);
    // A voice state without a server is ignored. One with a null channel gives channel 0, which
    // means the owner has hung up, and removes the entry.
    if (id_of(data["user_id"]) == application_.ownerId && server != 0) {
      if (const uint64_t channel = id_of(data["channel_id"])) {
        owner_voice_[server] = channel;
      } else {
        owner_voice_.erase(server);
      }
    }
  }
  follow_owner(servers_changed);
}

// Brings the bot to where the owner is: stay, join, move within a server, or leave and perhaps
// join elsewhere.
void Session::follow_owner(bool servers_changed) {
  std::optional<Place> target;
  if (!owner_voice_.empty()) {
    // The map is ordered, so the lowest server id wins. With the owner in channel 50 of server 5
    // and channel 90 of server 9, the target is 5/50; once they leave server 5 it is 9/90.
    target = Place{owner_voice_.begin()->first, owner_voice_.begin()->second};
  }
  // A join under way counts as the bot's place, so further events do not send the same join again.
  const std::optional<Place> now = current_ ? current_ : pending_;
  if (target == now) {
    if (servers_changed) {
      refresh_status(current_);
    }
    return;
  }
  if (target && !now) {
    join(*target);
    return;
  }
  if (target && now && target->server == now->server) {
    // No leave is sent for a move within a server. The old call stays on the clock until joined()
    // replaces it, but clips are refused meanwhile because current_ is empty.
    current_.reset();
    join(*target);
    return;
  }
  leave(now->server);
  current_.reset();
  pending_.reset();
  if (target) {
    join(*target);
  } else {
    refresh_status(std::nullopt);
  }
}

// Only asks. The bot counts as in voice once joined() gets the matching answer, and each new join
// starts its own time limit.
void Session::join(Place target) {
  pending_ = target;
  pending_deadline_ = std::chrono::steady_clock::now() + join_limit;
  send(json::object("op", "join", "guild", std::to_string(target.server), "channel",
                    std::to_string(target.channel)));
}

// Does not touch current_ or pending_; callers clear those themselves. The call is removed only if
// it belongs to this server.
void Session::leave(uint64_t server) {
  if (clock_) {
    if (const auto call = clock_->call(); call && call->guild == server) {
      clock_->set_call(nullptr);
    }
  }
  send(json::object("op", "leave", "guild", std::to_string(server)));
}

void Session::joined(Place place, std::optional<std::string> error) {
  // Drops answers that are out of date. If the owner moves from channel 50 to 60 before the first
  // join is answered, pending_ holds 60 and the answer for 50 is ignored.
  if (!pending_ || *pending_ != place) {
    return;
  }
  pending_.reset();
  if (error) {
    logger.warn("discord: cannot join the voice channel: {}", *error);
    write_status([](BotStatus& status) { status.error = std::string(voice_error); });
    // Otherwise the next event of any kind would start the same join again. The bot now tries this
    // server again only after fresh news of the owner's voice state there.
    owner_voice_.erase(place.server);
    leave(place.server);
    // current_ is empty here, so the state becomes waiting. That branch leaves the error written
    // above in place.
    refresh_status(current_);
    return;
  }
  current_ = place;
  write_status([](BotStatus& status) { status.error.reset(); });
  // Each join has a capture of its own: a move within a server keeps the transport's connection,
  // and a receiver left from before would hear every utterance again.
  auto receiver = std::make_shared<VoiceReceiver>(parts_.listeners, application_.ownerId);
  clock_->set_call(std::make_shared<VoiceCall>(place.server, std::move(receiver)));
  send(json::object("op", "announce", "guild", std::to_string(place.server)));
  refresh_status(current_);
}

// Given no place it reports waiting and keeps any error; given one it reports in voice and clears
// the error. A server "Team" with channel "Pit" reads "Team › Pit", and just "Pit" while the
// server's name is unknown.
void Session::refresh_status(std::optional<Place> place) {
  const auto name_in = [](const std::map<uint64_t, std::string>& names, uint64_t id) {
    const auto found = names.find(id);
    return found != names.end() ? found->second : std::string();
  };
  std::string label;
  if (place) {
    const std::string server = name_in(guild_names_, place->server);
    const std::string channel = name_in(channel_names_, place->channel);
    label = server.empty() ? channel : server + " \u203a " + channel;
  }
  write_status([&](BotStatus& status) {
    status.servers = guild_names_.size();
    if (place) {
      status.state = BotState::inVoice;
      status.error.reset();
      status.channel = label;
    } else {
      status.state = BotState::waiting;
      status.channel.reset();
    }
  });
}

// Used by both the start-up wait and the main loop. Only Stop gives false, and the caller then has
// to call end().
bool Session::handle_command(BotCommand& command) {
  return std::visit(Overloaded{
                        [this](PlayClip& play) {
                          play_clip(play.clip);
                          return true;
                        },
                        [this](PlayClips& play) {
                          play_clips(play.clips);
                          return true;
                        },
                        [this](Test& run) {
                          std::ignore = run.reply.send(test(run.clip));
                          return true;
                        },
                        [](Stop&) { return false; },
                    },
                    command);
}

// Does nothing out of voice. The clip is loaded and fully decoded before the player is touched, so
// a missing or broken clip does not disturb what is playing.
void Session::play_clip(const std::string& name) {
  if (!current_) {
    return;
  }
  const auto bytes = parts_.clips(name);
  if (!bytes) {
    logger.warn("discord: clip {} not found", name);
    return;
  }
  const auto call = clock_->call();
  if (!call) {
    return;
  }
  auto samples = decode_mp3(*bytes);
  if (!samples) {
    logger.warn("discord: clip {} failed: {}", name, samples.error());
    return;
  }
  call->player().play_now(name, std::move(*samples), volume());
}

void Session::play_clips(const std::vector<std::string>& names) {
  if (!current_) {
    return;
  }
  const auto call = clock_->call();
  if (!call) {
    return;
  }
  // The new list replaces what was queued, so an empty list just stops the queue. Clips that are
  // missing or cannot be decoded are skipped and the rest still follow in order.
  call->player().stop_queue();
  for (const auto& name : names) {
    const auto bytes = parts_.clips(name);
    if (!bytes) {
      continue;
    }
    auto samples = decode_mp3(*bytes);
    if (!samples) {
      logger.warn("discord: clip {} failed: {}", name, samples.error());
      continue;
    }
    call->player().enqueue(name, std::move(*samples), volume());
  }
}

// Checks in a fixed order and names the first obstacle as the step: not in voice, clip missing, no
// call, then decoding. When a track does start, the session handles nothing else for the 1.5 s of
// the wait.
std::string Session::test(const std::string& name) {
  const float test_volume = volume();
  const auto bytes = parts_.clips(name);
  std::string answer;
  const std::shared_ptr<VoiceCall> call = clock_ && current_ ? clock_->call() : nullptr;
  if (!current_) {
    answer = json::object("ok", false, "step", "notInCall").text;
  } else if (!bytes) {
    answer = json::object("ok", false, "step", "clipMissing").text;
  } else if (!call) {
    answer = json::object("ok", false, "step", "noCall").text;
  } else {
    const bool connected = call->connected();
    auto samples = decode_mp3(*bytes);
    if (!samples) {
      // A clip that cannot be decoded is a track that failed before it played.
      answer = json::object("clipBytes", bytes->size(), "connected", connected, "mode",
                            fmt::format("Errored({})", samples.error()), "ok", false, "position", 0,
                            "ready", "Uninitialised", "step", "notPlaying", "volume", test_volume)
                   .text;
    } else {
      const auto track = call->player().play_now(name, std::move(*samples), test_volume);
      // Gives the track time to advance: a position still at 0 afterwards shows that nothing is
      // being played.
      std::this_thread::sleep_for(test_wait);
      if (const auto state = call->player().state(track)) {
        const bool moved = state->position_ms != 0;
        const bool playing = state->mode == PlayMode::play;
        // "ok" needs both a moved position and a track still in play mode. A track that has moved
        // to 1200 ms but is no longer playing gives mode "End", step "playing" and ok false.
        answer = json::object("clipBytes", bytes->size(), "connected", connected, "mode",
                              playing ? "Play" : "End", "ok", playing && moved, "position",
                              state->position_ms, "ready", "Playable", "step",
                              moved ? "playing" : "notPlaying", "volume", state->volume)
                     .text;
      } else {
        answer = json::object("clipBytes", bytes->size(), "connected", connected, "error",
                              "the track is gone", "ok", false, "step", "trackGone")
                     .text;
      }
    }
  }
  logger.warn("discord test {}: {}", name, answer);
  return answer;
}

// For a Stop only. The clock is dropped before the close message, so no voice packet follows it.
// During start-up there is no place and no clock, and only the close is sent.
void Session::end() {
  if (current_) {
    leave(current_->server);
  }
  clock_.reset();
  send(json::object("op", "close", "code", 1000, "reason", "closing connection"));
}

}  // namespace

Result<ApplicationInfo> read_application(const json::Value& reply) {
  ApplicationInfo info{.name = text_of(reply["name"]), .id = id_of(reply["id"])};
  // A team's owner comes before the application's own: teamOwner null and owner "42" give 42.
  info.ownerId = id_of(reply["teamOwner"]);
  if (info.ownerId == 0) {
    info.ownerId = id_of(reply["owner"]);
  }
  // An owner of 0 must not get through: id_of() gives 0 for a missing user id, so such voice
  // states would pass as the owner's.
  if (info.ownerId == 0) {
    return fail("the application has no owner");
  }
  return info;
}

// A single lookup over a transport and queue of its own, apart from any session. It blocks until
// the answer, a failure, the transport's end or the limit, and the transport is destroyed on
// return.
Result<ApplicationInfo> fetch_application(const BotSetup& setup, std::string_view token,
                                          std::chrono::milliseconds limit) {
  auto [sender, receiver] = make_channel<SessionInput>();
  auto transport = TRY(Transport::start(
      setup.transport,
      [sender](json::Value message) { sender.send(SessionInput(std::move(message))); },
      [sender] { sender.send(TransportGone{}); }));
  std::ignore = transport->send(
      json::object("op", "token", "token", std::string(token), "api", setup.api).text);
  std::ignore = transport->send(json::object("op", "lookup").text);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      return fail(std::string(network_error));
    }
    auto input = receiver.receive_for(left);
    if (!input) {
      continue;
    }
    if (std::holds_alternative<TransportGone>(*input)) {
      return fail(std::string(transport_ended));
    }
    if (const auto* message = std::get_if<json::Value>(&*input)) {
      if (op_of(*message) == "failed") {
        return fail(text_of((*message)["error"]));
      }
      if (op_of(*message) == "application") {
        return read_application(*message);
      }
    }
  }
}

// Blocks its thread for the whole session. `self` must feed the same queue that `inputs` reads, or
// the transport's replies would never reach the loop.
Status run_session(SessionParts parts, Sender<SessionInput> self, Receiver<SessionInput> inputs) {
  Session session(std::move(parts), std::move(self), std::move(inputs));
  return session.run();
}

}  // namespace corvane::discord_bot
