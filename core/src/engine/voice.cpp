/*
 * Connects the race engineer and the voice assistant to the engine's state and turns what they
 * have to say into `engineer` events on the sink. Frames, session updates, new settings and heard
 * phrases each come in through a function of their own. The two speakers keep separate memories,
 * `engine.engineer` and `engine.max`, but the assistant's quiet flag also filters the engineer's
 * callouts.
 */
#include "engine/voice.h"

#include "engineer/queue.h"
#include "engineer/rules.h"
#include "max/heard.h"
#include "max/memory.h"

namespace corvane::engine {

void speak_after_frame(EngineState& engine) {
  const Drive& drive = engine.drive;
  if (engine.config.settings.engineer_enabled) {
    const auto callout = engineer::evaluate_rules(engine.engineer, drive.frame, drive.clock_ms);
    // The rules have run by now even if the assistant is quiet, so their memory keeps up. A
    // callout below critical is then dropped, not held back for later.
    if (callout && (!engine.max.quiet || callout->tier == EngineerTier::critical)) {
      engine.sink.engineer(*callout);
    }
  }
  if (const auto answer = max::frame_reactions(engine.max, drive.frame)) {
    send_max_answer(engine, *answer);
  }
}

void forget_session(EngineState& engine) {
  engineer::reset(engine.engineer);
  max::reset(engine.max);
}

void hear_session_update(EngineState& engine, const session::SessionUpdate& update) {
  if (std::holds_alternative<session::SessionStarted>(update)) {
    forget_session(engine);
  } else if (const auto* completed = std::get_if<session::LapCompleted>(&update)) {
    const session::LapSummary& lap = completed->lap;
    if (engine.config.settings.engineer_enabled) {
      engineer::lap_callouts(engine.engineer, lap, engine.drive.frame, engine.drive.standings);
    }
    // Outside the check above: the assistant learns the lap even while the engineer is disabled.
    max::remember_lap(engine.max, lap.sector_times, lap.time_ms, lap.valid);
  }
}

void apply_voice_settings(EngineState& engine, const EngineSettings& settings) {
  engine.engineer.level = settings.engineer_level;
  // Compares with the settings still in force, so only a switch from off to on clears the
  // engineer's memory.
  if (settings.engineer_enabled && !engine.config.settings.engineer_enabled) {
    engineer::reset(engine.engineer);
  }
}

void answer_phrase(EngineState& engine, std::string_view text, bool comments) {
  const Drive& drive = engine.drive;
  const auto answer =
      max::on_heard(engine.max, text, drive.frame, drive.clock_ms, drive.standings, comments);
  if (!answer) {
    return;
  }
  // Takes the request and empties it in one step, so that it is applied once. The level goes to
  // both the engineer and the settings, which would otherwise disagree.
  if (const auto level = std::exchange(engine.max.level_request, std::nullopt)) {
    engine.engineer.level = *level;
    engine.config.settings.engineer_level = *level;
  }
  send_max_answer(engine, *answer);
}

void send_max_answer(EngineState& engine, const max::MaxAnswer& answer) {
  engine.sink.engineer(EngineerCallout{
      .id = "max", .tier = EngineerTier::critical, .clips = answer.clips, .note = answer.note});
}

}  // namespace corvane::engine
