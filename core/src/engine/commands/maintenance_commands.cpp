#include <tuple>

#include "engine/commands/handlers.h"
#include "engine/sources/source_control.h"
#include "engine/status_step.h"

namespace corvane::engine {
namespace {

enum class Await : uint8_t { store, store_and_recording };

// The storage thread gives the answer, so the engine goes on serving commands meanwhile.
void answer_when_stored(EngineState& engine, const Reply& reply_to) {
  if (!engine.storage) {
    reply_to.send({});
  } else if (!engine.storage->send(storage_msg::Barrier{reply_to})) {
    reply_to.send(fail("sending on a closed channel"));
  }
}

void maintenance_pause(EngineState& engine, const Reply& reply_to, Await await) {
  engine.maintenance = true;
  leave_source(engine);
  const Status recorded = await == Await::store ? Status() : engine.recording.wait_for_file();
  if (recorded) {
    answer_when_stored(engine, reply_to);
  } else {
    reply_to.send(recorded);
  }
  emit_snapshot(engine);
}

Status update_blocker(const EngineState& engine) {
  if (engine.recording.is_open()) {
    return fail("update.recording");
  }
  const bool storing = engine.bookkeeper && engine.bookkeeper->is_storing();
  if (engine.is_live() && (engine.drive.driving || storing)) {
    return fail("update.session");
  }
  return {};
}

// The library as the disk has it now: the one in memory would write deleted tracks back.
void reread_track_library(EngineState& engine) {
  session::LiveSession& session = engine.drive.session;
  if (session.track_library.folder) {
    session.track_library = open_track_library(engine, engine.drive.game);
    session::reload_track_library(session, engine.config.settings);
  }
}

}  // namespace

void handle(EngineState& engine, const RetryPersistence&) {
  if (engine.storage) {
    engine.storage->send(storage_msg::Retry{});
  }
}

void handle(EngineState& engine, const PauseForClose& command) {
  maintenance_pause(engine, command.reply_to, Await::store);
}

void handle(EngineState& engine, const PauseForMaintenance& command) {
  maintenance_pause(engine, command.reply_to, Await::store_and_recording);
}

// A restore may have replaced the tracks under the library in memory, and an export may have
// stopped a demo: the driver gets their own library back as it is on disk.
void handle(EngineState& engine, const EndPause&) {
  engine.maintenance = false;
  if (!engine.drive.demo) {
    reread_track_library(engine);
    engine.publisher.send_tracks(engine.drive);
  }
  periodic_status(engine);
}

void handle(EngineState& engine, const QueryUpdateBlocker& command) {
  command.reply_to.send(update_blocker(engine));
}

void handle(EngineState& engine, const PrepareUpdate& command) {
  if (const Status free_to_update = update_blocker(engine)) {
    maintenance_pause(engine, command.reply_to, Await::store_and_recording);
  } else {
    command.reply_to.send(free_to_update);
  }
}

void handle(EngineState& engine, const ResetData& command) {
  engine.recording.stop();
  // However the recording went, it is about to be deleted.
  std::ignore = engine.recording.wait_for_file();
  if (engine.bookkeeper) {
    engine.bookkeeper->end_session();
  }
  const Status deleted =
      engine.storage ? engine.storage->reset(command.delete_files) : command.delete_files();
  reread_track_library(engine);
  handle(engine, ResetSession{});
  emit_snapshot(engine);
  command.reply_to.send(deleted);
}

void handle(EngineState& engine, const ReplaceStore& command) {
  command.reply_to.send(engine.storage ? engine.storage->replace_store(command.replace)
                                       : command.replace());
}

void handle(EngineState& engine, const Shutdown&) {
  leave_source(engine);
}

}  // namespace corvane::engine
