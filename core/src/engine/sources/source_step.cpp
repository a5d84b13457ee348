/*
 * Runs one turn of whichever source the engine holds: `step_source` picks the `step` overload for
 * the variant's current type, and that overload hands its packets, samples or records to the frame
 * steps. Some turns also change the source: `check_link` closes or reopens a GT7 link,
 * `ReconnectWait` starts the link again once its time has come, and `Detecting` gives way to the
 * game it found. `end_source` has to run while the game source is still held, since it drains that
 * source's link.
 */
#include "engine/sources/source_step.h"

#include "engine/frame_steps.h"
#include "engine/log.h"
#include "engine/sources/source_control.h"
#include "engine/status_step.h"

// Each step is handed the source that `engine` holds, so replacing that is the last thing it does.
namespace corvane::engine {
namespace {

constexpr uint32_t max_socket_errors = 50;
constexpr std::chrono::seconds reopen_after_errors{1};

double uptime_ms(const EngineState& engine) {
  return elapsed_ms(engine.started_at, engine.now());
}

// Only the socket goes: the stored session and a recording stay open for the driver's next move.
void drop_link(EngineState& engine, const Notice& notice, std::string message_key) {
  engine.source = Idle{idle_status(std::move(message_key))};
  engine.sink.notice(notice);
}

// The cases are tried in order: a failed search, then 50 socket errors in a row, then a loss while
// auto-reconnect is off. `link` lives inside `engine.source`, so it must not be read once a branch
// has replaced that.
void check_link(EngineState& engine, const source::Gt7Source& link) {
  if (link.search_failed()) {
    logger.info("find PlayStation: no GT7 answer on the local network");
    drop_link(engine, notice::PlayStationNotFound{}, "conn.msg.notFound");
  } else if (link.consecutive_socket_errors() >= max_socket_errors) {
    logger.warn("UDP socket failing ({}); reopening", link.last_error().value_or("unknown error"));
    // With a console known, the source becomes a one-second wait that keeps its address. A link
    // that has none has nothing to go back to, and ends in `Idle`.
    if (const auto console = link.console()) {
      engine.source = ReconnectWait{engine.now() + reopen_after_errors, *console, engine.status};
    } else {
      drop_link(engine, notice::PlayStationNotFound{}, "conn.msg.socketError");
    }
  } else if (!engine.config.settings.auto_reconnect &&
             link.link_state(engine.now()) == source::ConnectionState::connection_lost) {
    logger.info("connection lost; auto-reconnect disabled, closing");
    stop_source(engine);
    drop_link(engine, notice::ConnectionLost{}, "conn.msg.lostClosed");
  }
}

void step(EngineState&, Idle&) {}

void step(EngineState& engine, Gt7Live& live) {
  for (const source::Gt7Reception& reception : live.link.poll(engine.now())) {
    if (const auto& console = live.link.console(); console && reception.ended_search) {
      engine.sink.notice(notice::PlayStationFound{console->text()});
    }
    gt7_frame_step(engine, reception.packet, reception.plain.bytes());
  }
  // After the loop, because this may destroy `live`, whose link the loop still reads for each
  // packet.
  check_link(engine, live.link);
}

void step(EngineState& engine, ReconnectWait& wait) {
  if (engine.now() >= wait.reopen_at) {
    start_live_source(engine, wait.console);
  }
}

void step(EngineState& engine, GameLive& live) {
  for (const games::Sample& sample : live.link->poll(engine.now())) {
    game_frame_step(engine, sample, uptime_ms(engine));
  }
}

void step(EngineState& engine, Detecting& detecting) {
  // Owned by a local from here on, so the found link outlives `detecting` and can be moved into
  // `GameLive` below.
  std::unique_ptr<source::GameSource> link = detecting.detector.poll();
  if (!link) {
    return;
  }
  // A recording names its game in its head, so one that was begun while detecting starts over.
  const bool was_recording = engine.recording.is_open();
  const games::GameId game = link->game();
  stop_source(engine);
  // Before `start_recording` below, so that the recording begun anew is one of the found game.
  begin_drive(engine, game);
  announce_drive(engine);
  engine.source = GameLive{std::move(link)};
  engine.sink.notice(notice::GameDetected{game});
  if (was_recording) {
    start_recording(engine);
  }
  // Sent at once, so that the status names the found game without waiting for the next interval.
  periodic_status(engine);
}

// The demo's packets take the whole road of a console's, cipher included.
void step(EngineState& engine, Gt7Demo& gt7) {
  for (int ticks = gt7.pace.take_ticks(engine.now()); ticks > 0; --ticks) {
    const protocol::PacketBytes datagram = gt7.demo.next_datagram();
    if (const auto reception = source::decode_gt7(datagram.bytes())) {
      gt7_frame_step(engine, reception->packet, reception->plain.bytes());
    }
  }
}

void step(EngineState& engine, GameDemo& game) {
  for (int ticks = game.pace.take_ticks(engine.now()); ticks > 0; --ticks) {
    game_frame_step(engine, game.demo.next_sample(), uptime_ms(engine));
  }
}

void step(EngineState& engine, ReplaySource& replay) {
  for (const recorder::RecordingRecord& record : replay.take_due(engine.now())) {
    replay_step(engine, record, Publish::yes);
  }
}

}  // namespace

void step_source(EngineState& engine) {
  // The variant may change type inside the call, so `source` must not be touched after `step`
  // returns.
  std::visit([&](auto& source) { step(engine, source); }, engine.source);
}

void end_source(EngineState& engine) {
  if (auto* live = std::get_if<GameLive>(&engine.source)) {
    for (const games::Sample& sample : live->link->end(engine.now())) {
      game_frame_step(engine, sample, uptime_ms(engine));
    }
  }
}

}  // namespace corvane::engine
