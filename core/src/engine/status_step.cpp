#include "engine/status_step.h"

#include "engine/log.h"
#include "engine/sources/source_control.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using source::ConnectionState;

constexpr auto stale_after = 1500ms;

// Some games fall silent when they are paused. Their last values stay up, and are repeated so that
// the interface does not take the silence for a lost link.
constexpr auto hold_paused_game_for = 30min;
constexpr auto repeat_paused_game_after = 750ms;

source::EngineStatus current_status(const EngineState& engine, Instant now) {
  const auto& packet = engine.drive.last_packet;
  source::EngineStatus status =
      status_of(engine.source, packet ? std::optional(packet->variant) : std::nullopt, now);
  status.recording = engine.recording.is_open();
  status.game = engine.drivers_game();
  return status;
}

void announce_change(EngineState& engine, ConnectionState before) {
  const ConnectionState state = engine.status.state;
  logger.info("connection state {} → {} ({})", json::name_of(before), json::name_of(state),
              engine.status.message_key.value_or(""));
  if (state == ConnectionState::connected && engine.is_live()) {
    engine.sink.notice(notice::Connected{});
  } else if (state == ConnectionState::connection_lost) {
    engine.sink.notice(notice::ConnectionLost{});
  }
}

void repeat_quiet_frame(EngineState& engine, Instant now) {
  Drive& drive = engine.drive;
  const auto silence = drive.received_at ? now - *drive.received_at : SteadyClock::duration::max();
  const bool replay_paused = engine.status.replay && !engine.status.replay->playing;
  if (engine.data_source() == source::DataSource::none) {
    // Whatever stopped the source (the driver, a backup being restored, a close called off), the
    // values it left are not live.
    drive.blank_frame();
    engine.publish_frame();
  } else if (drive.game_paused && silence < hold_paused_game_for) {
    if (silence > repeat_paused_game_after) {
      engine.publish_frame();
    }
  } else if (silence > stale_after && !replay_paused) {
    drive.blank_frame();
    engine.publish_frame();
  }
}

}  // namespace

void periodic_status(EngineState& engine) {
  rest_on_chosen_game(engine);
  const Instant now = engine.now();
  const ConnectionState before = engine.status.state;
  engine.status = current_status(engine, now);
  engine.status_at = now;
  if (engine.status.state != before) {
    announce_change(engine, before);
  }
  repeat_quiet_frame(engine, now);
  engine.sink.status(engine.status);
}

void emit_snapshot(EngineState& engine) {
  periodic_status(engine);
  engine.publisher.send_session(engine.drive, engine.now());
  engine.publisher.send_tracks(engine.drive);
  engine.publisher.resend_meta(engine.drive, engine.status);
  engine.publish_frame();
  engine.publisher.send_standings(engine.drive, engine.now());
}

}  // namespace corvane::engine
