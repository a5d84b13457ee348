/*
 * Answers the questions the engine asks of whatever source it has: its kind, its status and how
 * long the loop may sleep before serving it. Each answer is a visit over the SourceState variant,
 * so the sources need no common base class. DemoPace supplies the clock for both demos, turning
 * elapsed time into a number of ticks.
 */
#include "engine/sources/source_state.h"

#include <algorithm>

#include "base/overloaded.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using source::DataSource;
using source::EngineStatus;
using Duration = SteadyClock::duration;

constexpr double demo_rate_hz = 60;
// A sixtieth of a second, rounded to whole nanoseconds.
constexpr Duration demo_interval = 16'666'667ns;
// Thirty ticks of a sixtieth are the half second that a stall may be made up for.
constexpr int max_ticks_at_once = 30;

constexpr Duration detection_wait = 50ms;
constexpr Duration replay_wait = 4ms;

EngineStatus demo_status(uint64_t made, std::optional<protocol::PacketVariant> variant) {
  return {.source = DataSource::demo,
          .state = source::ConnectionState::connected,
          .packet_type = variant,
          .packets_received = made,
          .packet_rate = demo_rate_hz,
          .message_key = "conn.msg.demo"};
}

EngineStatus replay_status(source::ReplayStatus replay,
                           std::optional<protocol::PacketVariant> variant) {
  // The packet count and rate keep their defaults; progress is told by the replay's own status.
  return {.source = DataSource::replay,
          .state = source::ConnectionState::connected,
          .packet_type = variant,
          .message_key = "conn.msg.replay",
          .replay = std::move(replay)};
}

}  // namespace

EngineStatus idle_status(std::string message_key) {
  return {.message_key = std::move(message_key)};
}

int DemoPace::take_ticks(Instant now) {
  int ticks = 0;
  // With a tick due at 0 ms and a call at 40 ms, the ticks at 0, 16.7 and 33.3 ms are taken, and
  // the next is due at 50 ms. Advancing by whole intervals, not from `now`, keeps late calls from
  // slowing the demo.
  for (; due_ <= now && ticks < max_ticks_at_once; ++ticks) {
    due_ += demo_interval;
  }
  // Drops what the limit left over. After a stall of 2 s, thirty ticks bring the due time to 500
  // ms; it then moves up to 2 s, or the following calls would go on catching up.
  due_ = std::max(due_, now);
  return ticks;
}

DataSource data_source_of(const SourceState& state) {
  return std::visit(Overloaded{
                        [](const Idle&) { return DataSource::none; },
                        [](const Gt7Demo&) { return DataSource::demo; },
                        [](const GameDemo&) { return DataSource::demo; },
                        [](const ReplaySource&) { return DataSource::replay; },
                        [](const auto&) { return DataSource::live; },
                    },
                    state);
}

EngineStatus status_of(const SourceState& state, std::optional<protocol::PacketVariant> variant,
                       Instant now) {
  // There is no catch-all here, so an alternative added to the variant does not compile until it
  // has a status.
  return std::visit(
      Overloaded{
          [&](const Idle& idle) { return idle.status; },
          [&](const Gt7Live& live) { return live.link.status(now); },
          [&](const ReconnectWait& wait) { return wait.status; },
          [&](const GameLive& live) { return live.link->status(now); },
          [&](const Detecting& detecting) { return detecting.detector.status(); },
          [&](const Gt7Demo& gt7) { return demo_status(gt7.demo.packets_made(), variant); },
          [&](const GameDemo& game) { return demo_status(game.demo.samples_made(), variant); },
          [&](const ReplaySource& replay) { return replay_status(replay.status(now), variant); },
      },
      state);
}

// The waits taken from a due time turn negative once that time has passed, so the caller must
// accept a negative duration as no wait.
Duration command_wait(const SourceState& state, Instant now) {
  return std::visit(Overloaded{
                        [](const Idle&) { return Duration::max(); },
                        [&](const ReconnectWait& wait) { return wait.reopen_at - now; },
                        [](const Gt7Live&) { return Duration::zero(); },
                        [](const GameLive&) { return Duration::zero(); },
                        [](const Detecting&) { return detection_wait; },
                        [&](const Gt7Demo& gt7) { return gt7.pace.due() - now; },
                        [&](const GameDemo& game) { return game.pace.due() - now; },
                        [](const ReplaySource& replay) {
                          // A paused replay has nothing coming due, so like an idle engine it
                          // needs no waking except by a command. A playing one is polled, whatever
                          // the time of its next record.
                          return replay.playing() ? replay_wait : Duration::max();
                        },
                    },
                    state);
}

}  // namespace corvane::engine
