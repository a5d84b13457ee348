/*
 * Switches the engine from one source to the next and keeps the drive in step. A switch ends the
 * old source, then its recording and stored session, and only then begins and announces a new
 * drive. The state shared by these steps is the EngineState passed in, above all its `source`,
 * `drive` and `recording`. Opening a live link is narrower: it sets only the source, and leaves
 * the drive alone.
 */
#include "engine/sources/source_control.h"

#include "base/numbers.h"
#include "engine/log.h"
#include "engine/sources/source_step.h"
#include "engine/voice.h"

namespace corvane::engine {
namespace {

constexpr std::chrono::seconds reopen_after_refusal{3};

source::EngineStatus refusal_status(const source::Gt7Options& options,
                                    const source::OpenError& error) {
  // Starts from the idle status with the error's key, so the connection state stays that of an
  // idle engine unless the port was busy.
  source::EngineStatus status = idle_status(error.message_key());
  status.source = source::DataSource::live;
  status.local_port = options.receive_port;
  status.mode = options.mode;
  if (error.port_in_use) {
    status.state = source::ConnectionState::udp_port_busy;
  }
  if (options.console) {
    status.ps_ip = options.console->text();
  }
  return status;
}

void end_stored_drive(EngineState& engine) {
  engine.recording.stop();
  if (engine.bookkeeper) {
    engine.bookkeeper->end_session();
  }
}

}  // namespace

void stop_source(EngineState& engine) {
  // The source ends while the recording and the stored session are still open, so that what it
  // lets through last can still reach them. Assigning Idle then destroys the old source.
  end_source(engine);
  end_stored_drive(engine);
  engine.source = Idle{};
}

void leave_source(EngineState& engine) {
  // Cancelled here and not in stop_source(), since start_replay() also stops the source, on behalf
  // of a load that has finished.
  engine.replays.cancel();
  stop_source(engine);
}

void begin_drive(EngineState& engine, games::GameId game) {
  begin_drive(engine, game, open_track_library(engine, game));
}

void begin_drive(EngineState& engine, games::GameId game, track::TrackLibrary library) {
  Drive drive{.game = game,
              .session = session::new_session(std::move(library), engine.config.settings)};
  // Revisions never repeat, so that a new session is not taken for the unchanged old one.
  drive.session.revision += engine.drive.session.revision;
  engine.drive = std::move(drive);
  forget_session(engine);
  engine.publisher.send_standings(engine.drive, engine.now());
}

void announce_drive(EngineState& engine) {
  engine.publisher.send_tracks(engine.drive);
  engine.publisher.send_session(engine.drive, engine.now());
  engine.publisher.update_meta(engine.drive, engine.status);
}

void rest_on_chosen_game(EngineState& engine) {
  const bool idle = std::holds_alternative<Idle>(engine.source);
  // A demo of the chosen game does not count as resting, since its library is not the driver's.
  // After a demo of GT7 with GT7 chosen, a new drive therefore begins.
  const bool resting = engine.drive.game == engine.chosen_game && !engine.drive.demo;
  if (!idle || resting || engine.maintenance) {
    return;
  }
  // A link that was given up leaves its stored session open for the driver's next move, which is
  // now another.
  end_stored_drive(engine);
  begin_drive(engine, engine.chosen_game);
  announce_drive(engine);
}

void start_replay(EngineState& engine, Result<ReplaySource> replay) {
  // Checked before anything is stopped: a recording that cannot be read leaves the current source
  // running.
  if (!replay) {
    engine.sink.notice(notice::Error{"error.replayOpen", replay.error()});
    return;
  }
  stop_source(engine);
  begin_drive(engine, replay->game());
  announce_drive(engine);
  // Playing anchors the replay at the present instant, after the drive has been set up, so that
  // work takes nothing from the playing time.
  replay->play(engine.now());
  if (replay->damaged()) {
    engine.sink.notice(notice::Error{"error.replayDamaged"});
  }
  // Moved last, because the steps above still read from `replay`.
  engine.source = std::move(*replay);
}

void start_live_source(EngineState& engine, std::optional<source::Ipv4Address> console) {
  const EngineConfig& config = engine.config;
  const source::Gt7Options options{.console = console,
                                   .heartbeat_interval = heartbeat_interval(config.settings),
                                   .receive_port = config.gt7_receive_port,
                                   .send_port = config.gt7_send_port,
                                   .mode = engine.packet_mode,
                                   .search_addresses = config.gt7_search_addresses};
  auto link = source::open_gt7(options, engine.now());
  if (link) {
    logger.info("live source open (target {}, mode {})", console ? console->text() : "none",
                json::name_of(options.mode));
    engine.source = Gt7Live{std::move(*link)};
    return;
  }
  logger.warn("cannot open UDP {}: {}", options.receive_port, link.error().text);
  source::EngineStatus status = refusal_status(options, link.error());
  // Only a known console can be tried again. A refused search, or a refusal with automatic
  // reconnection off, ends idle and shows the same status.
  if (console && config.settings.auto_reconnect) {
    engine.source = ReconnectWait{engine.now() + reopen_after_refusal, *console, std::move(status)};
  } else {
    engine.source = Idle{std::move(status)};
  }
}

Milliseconds heartbeat_interval(const EngineSettings& settings) {
  // The setting is an unsigned 64-bit number taken as it came, so it is held to the 32-bit range:
  // 5000 stays 5000, and 3,000,000,000 becomes 2,147,483,647.
  return Milliseconds(saturate<int32_t>(settings.heartbeat_interval_ms));
}

}  // namespace corvane::engine
