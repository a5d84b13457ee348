/*
 * Runs each bot session on a detached thread and steers it through a channel. `start` ends the
 * session before it, makes a channel and a status generation, and keeps the sending end; the play,
 * test and stop calls post commands there. Status, volume, listener and session count are held
 * through shared pointers, so a session that outlives the bot still has them. `start_mutex_` is
 * taken before `commands_mutex_`, and no call waits for an answer while holding the latter.
 */
#include "discord/voice_bot.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "base/json.h"
#include "base/text.h"
#include "base/thread.h"
#include "logging/log.h"

namespace corvane::discord_bot {
namespace {

constexpr logging::Target logger("corvane_discord");

}  // namespace

VoiceBot::VoiceBot(ClipLoader clips, BotSetup setup)
    : clips_(std::move(clips)), setup_(std::move(setup)) {}

VoiceBot::~VoiceBot() {
  stop();
  // The threads are detached, so the count stands in for a join. The wait gives up after
  // `session_end_wait`.
  std::unique_lock lock(sessions_->mutex);
  sessions_->ended.wait_for(lock, session_end_wait, [this] { return sessions_->running == 0; });
}

bool VoiceBot::is_running() const {
  const std::lock_guard lock(commands_mutex_);
  return commands_.has_value();
}

void VoiceBot::set_volume(float volume) {
  // std::clamp would let NaN through, as each comparison with it is false; it becomes silence.
  volume_->store(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

void VoiceBot::set_listener(Listener listener) {
  listeners_->set(std::move(listener));
}

void VoiceBot::play_clip(std::string clip) {
  const std::lock_guard lock(commands_mutex_);
  if (commands_) {
    // A session that ended by itself leaves `commands_` set, so a failed send is expected here and
    // the clip is dropped.
    std::ignore = commands_->send(BotCommand(PlayClip{std::move(clip)}));
  }
}

void VoiceBot::play_clips(std::vector<std::string> clips) {
  const std::lock_guard lock(commands_mutex_);
  if (commands_) {
    std::ignore = commands_->send(BotCommand(PlayClips{std::move(clips)}));
  }
}

Status VoiceBot::start(std::string_view token) {
  // One start at a time: the session holds a sender of its own, so one that a concurrent start
  // merely let go of would never end; and the status belongs to the session left running.
  const std::lock_guard starting(start_mutex_);
  stop();
  auto [sender, receiver] = make_channel<SessionInput>();
  // The number ties status updates to this session; the thread below hands it back when it reports
  // an error.
  const uint64_t generation = status_->reset({.state = BotState::connecting});
  SessionParts parts{.token = std::string(trim(token)),
                     .status = status_,
                     .generation = generation,
                     .clips = clips_,
                     .volume = volume_,
                     .listeners = listeners_,
                     .setup = setup_};
  {
    // Counted before the thread exists, so the destructor cannot read zero while a session is
    // about to begin.
    const std::lock_guard lock(sessions_->mutex);
    ++sessions_->running;
  }
  std::thread([parts = std::move(parts), self = sender, inputs = std::move(receiver),
               sessions = sessions_]() mutable {
    name_this_thread("corvane-discord");
    // Both are copied out first because `parts` is moved into the session, and the error path
    // still needs them.
    const auto status = parts.status;
    const uint64_t generation = parts.generation;
    run_guarded("discord session", [&] {
      const Status ended = run_session(std::move(parts), std::move(self), std::move(inputs));
      if (!ended) {
        logger.warn("discord bot stopped: {}", ended.error());
        const std::string code(classify_error(ended.error()));
        std::ignore = status->update(generation, [&](BotStatus& value) {
          value.state = BotState::error;
          value.channel.reset();
          value.error = code;
        });
      }
    });
    const std::lock_guard lock(sessions->mutex);
    --sessions->running;
    sessions->ended.notify_all();
  }).detach();
  const std::lock_guard lock(commands_mutex_);
  commands_ = std::move(sender);
  return {};
}

void VoiceBot::stop() {
  std::optional<Sender<SessionInput>> sender;
  {
    const std::lock_guard lock(commands_mutex_);
    // Taking the sender out makes the bot count as stopped at once. The session gets its Stop
    // afterwards and ends in its own time; nothing here waits for it.
    sender.swap(commands_);
  }
  if (sender) {
    std::ignore = sender->send(BotCommand(Stop{}));
  }
  status_->retire([](BotStatus& status) {
    if (status.state != BotState::error) {
      status = {};
    }
  });
}

std::string VoiceBot::test(std::string clip) {
  auto [reply, answer] = make_channel<std::string>();
  bool sent = false;
  {
    const std::lock_guard lock(commands_mutex_);
    if (commands_) {
      // The reply's sender travels with the command, and the session answers through it. The lock
      // is released before the wait, so a stop or another clip can go through meanwhile.
      sent = commands_->send(BotCommand(Test{std::move(clip), std::move(reply)}));
    }
  }
  if (!sent) {
    return json::object("ok", false, "step", "notRunning").text;
  }
  if (auto text = answer.receive_for(test_answer_limit)) {
    return std::move(*text);
  }
  return json::object("ok", false, "step", "noAnswer").text;
}

Result<ApplicationInfo> VoiceBot::check_token(std::string_view token) const {
  const std::string_view trimmed = trim(token);
  // Measured after trimming: 29 characters are refused here, 30 go on to Discord.
  if (trimmed.size() < shortest_token) {
    return fail(std::string(invalid_token));
  }
  auto application = fetch_application(setup_, trimmed, token_check_limit);
  if (!application) {
    return fail(std::string(classify_error(application.error())));
  }
  return application;
}

}  // namespace corvane::discord_bot
