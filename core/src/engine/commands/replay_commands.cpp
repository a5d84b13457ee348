#include "engine/commands/handlers.h"
#include "engine/frame_steps.h"
#include "engine/sources/source_control.h"
#include "engine/status_step.h"

namespace corvane::engine {
namespace {

ReplaySource* running_replay(EngineState& engine) {
  return std::get_if<ReplaySource>(&engine.source);
}

// Laps, fuel and the reference depend on all that came before, so going back means driving the
// recording again from its start.
void move_to(EngineState& engine, ReplaySource& replay, double target_ms) {
  const ReplaySource::Jump jump = replay.seek(target_ms, engine.now());
  if (jump.from_start) {
    begin_drive(engine, replay.game());
  }
  for (const recorder::RecordingRecord& record : jump.records) {
    replay_step(engine, record, Publish::no);
  }
  // The frame carries the position too, and a paused replay sends no other.
  engine.status.replay = replay.status(engine.now());
  engine.publisher.update_meta(engine.drive, engine.status);
  engine.publish_frame();
  engine.publisher.send_session(engine.drive, engine.now());
  engine.publisher.send_standings(engine.drive, engine.now());
  periodic_status(engine);
}

}  // namespace

// The source that runs goes on until the recording is in memory, and for good if it cannot be read.
void handle(EngineState& engine, const LoadReplay& command) {
  engine.replays.start(command.path);
}

void handle(EngineState& engine, const ReplayPlay&) {
  if (ReplaySource* replay = running_replay(engine)) {
    if (replay->at_end()) {
      handle(engine, ReplayRestart{});
      return;
    }
    replay->play(engine.now());
  }
  periodic_status(engine);
}

void handle(EngineState& engine, const ReplayPause&) {
  if (ReplaySource* replay = running_replay(engine)) {
    replay->pause(engine.now());
  }
  periodic_status(engine);
}

void handle(EngineState& engine, const ReplayRestart&) {
  if (ReplaySource* replay = running_replay(engine)) {
    replay->play(engine.now());
    move_to(engine, *replay, 0);
  }
}

void handle(EngineState& engine, const ReplaySeek& command) {
  if (ReplaySource* replay = running_replay(engine)) {
    move_to(engine, *replay, command.ms);
  }
}

void handle(EngineState& engine, const ReplaySpeed& command) {
  if (ReplaySource* replay = running_replay(engine)) {
    replay->set_speed(command.speed, engine.now());
  }
  periodic_status(engine);
}

}  // namespace corvane::engine
