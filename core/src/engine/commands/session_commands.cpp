/*
 * Applies commands that change the running session: settings, a restart, the reference lap and
 * sector boundaries, plus requests for a snapshot or an answer to heard speech. The handlers work
 * on engine.drive.session directly and then publish the result, so clients see the change without
 * waiting for the next telemetry. A stored reference takes two steps: open_if_comparable finds the
 * store and checks the session, then adopt_stored_lap loads the lap and hands its samples to the
 * session. Refusals reach the driver as error notices that carry message keys.
 */
#include "engine/commands/handlers.h"
#include "engine/frame_steps.h"
#include "engine/identity.h"
#include "engine/sources/source_control.h"
#include "engine/status_step.h"
#include "engine/voice.h"
#include "session/reference.h"
#include "storage/laps.h"
#include "storage/sessions.h"

namespace corvane::engine {
namespace {

// The store, if it has this session and that was driven with the live car on the live track.
std::optional<storage::Store> open_if_comparable(const EngineState& engine,
                                                 const std::string& session_id) {
  if (!engine.config.data_dir) {
    return std::nullopt;
  }
  auto store = storage::open_in_data_dir(*engine.config.data_dir);
  if (!store) {
    return std::nullopt;
  }
  const auto stored = storage::require_session(*store, session_id);
  const games::SessionContext live = build_context(engine.drive);
  // The live context has to name its game, car and track first, so that two unknown values never
  // count as a match.
  if (!stored || !storage::names_game_car_and_track(live) ||
      !storage::same_game_car_and_track(live, stored->context)) {
    return std::nullopt;
  }
  return std::move(*store);
}

// The error is a message key.
Result<session::ReferenceUpdated> adopt_stored_lap(session::LiveSession& session,
                                                   storage::Store& store,
                                                   const SetStoredReference& command) {
  const analysis::LapPick pick{.session_id = command.session_id,
                               .lap_id = command.lap_id,
                               .lap = command.lap,
                               .time_ms = command.time_ms};
  // A failed read and a lap that is not there are folded into one empty value, so both end in
  // reference.noSamples.
  const auto lap = storage::load_lap_samples(store, pick).value_or(std::nullopt);
  if (!lap) {
    return fail("reference.noSamples");
  }
  const auto update =
      TRY(session::set_reference_from_samples(session, command.lap, lap->samples, lap->time_ms));
  // Set only once the samples have been accepted, so a refused lap leaves the earlier id in place.
  session.reference_lap_id = command.lap_id;
  return update;
}

}  // namespace

void handle(EngineState& engine, const SetSettings& command) {
  apply_voice_settings(engine, command.settings);
  engine.config.settings = command.settings;
  // Only a live GT7 link has a heartbeat to retime; with another source the settings are just
  // kept.
  if (auto* live = std::get_if<Gt7Live>(&engine.source)) {
    live->link.set_heartbeat_interval(heartbeat_interval(command.settings));
  }
}

// The driver starts over where the car stands.
void handle(EngineState& engine, const ResetSession&) {
  session_event(engine, session::reset_session(engine.drive.session, engine.config.settings,
                                               session::TrackOnReset::keep));
}

void handle(EngineState& engine, const SetReference& command) {
  // The mode is kept in the settings as well as passed to the session, so it outlasts this
  // request.
  engine.config.settings.reference_mode = command.mode;
  std::optional<session::SelectedLap> lap;
  if (command.lap) {
    // A time without a lap number is ignored, because the time only helps to tell which lap is
    // meant.
    lap = {*command.lap, command.time_ms};
  }
  if (const auto update =
          session::request_reference(engine.drive.session, command.mode, lap, command.lap_id)) {
    session_event(engine, *update);
  }
  // Sent even when the request gave no update, since the mode may have changed all the same.
  engine.publisher.send_session(engine.drive, engine.now());
}

void handle(EngineState& engine, const SetStoredReference& command) {
  std::optional<storage::Store> store = open_if_comparable(engine, command.session_id);
  if (!store) {
    engine.sink.notice(notice::Error{"reference.incompatibleContext"});
    return;
  }
  if (const auto update = adopt_stored_lap(engine.drive.session, *store, command)) {
    session_event(engine, *update);
  } else {
    engine.sink.notice(notice::Error{update.error()});
  }
  // Reached after a failed adoption too; only an incomparable session returns before this.
  engine.publisher.send_session(engine.drive, engine.now());
}

void handle(EngineState& engine, const SetSectors& command) {
  if (!session::set_track_sectors(engine.drive.session, command.boundaries,
                                  engine.config.settings)) {
    engine.sink.notice(notice::Error{"error.tooManySectors", ""});
    return;
  }
  engine.publisher.send_session(engine.drive, engine.now());
  engine.publisher.send_tracks(engine.drive);
}

void handle(EngineState& engine, const RequestSnapshot&) {
  emit_snapshot(engine);
  // The engine's own state goes out above; the storage part is only asked for here, and without
  // storage it is left out.
  if (engine.storage) {
    engine.storage->send(storage_msg::Snapshot{});
  }
}

void handle(EngineState& engine, const MaxHeard& command) {
  answer_phrase(engine, command.text, command.comments);
}

}  // namespace corvane::engine
