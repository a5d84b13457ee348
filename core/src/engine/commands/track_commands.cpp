/*
 * Edits the track library that belongs to the current session and keeps the session, the clients
 * and the stored name in step with it. Handlers change the library first and then call
 * after_track_change, which reloads the session from it and publishes the result. Export only
 * reads, so it skips that step. The track being driven gets extra care, since its name and sectors
 * are also in use outside the library.
 */
#include "base/uuid.h"
#include "engine/commands/handlers.h"
#include "track/library.h"
#include "track/pack/registry.h"

// The library logs what it cannot do; an unknown id changes nothing.
namespace corvane::engine {
namespace {

track::TrackLibrary& library_of(EngineState& engine) {
  return engine.drive.session.track_library;
}

// False as long as the session has no current track, whatever the id.
bool is_current_track(const EngineState& engine, const std::string& id) {
  const auto& current = engine.drive.session.current_track;
  return current && current->id == id;
}

void after_track_change(EngineState& engine) {
  // The reload must come before the sends, or they would publish the track as it was before the
  // edit.
  session::reload_track_library(engine.drive.session, engine.config.settings);
  engine.publisher.send_tracks(engine.drive);
  engine.publisher.send_session(engine.drive, engine.now());
  engine.publisher.update_meta(engine.drive, engine.status);
}

}  // namespace

void handle(EngineState& engine, const TrackRename& command) {
  track::rename_library_track(library_of(engine), command.id, command.name, command.layout);
  after_track_change(engine);
  // The stored session is renamed only if its own track was edited. This follows the reload, so
  // the display name already has the new text.
  if (engine.bookkeeper && is_current_track(engine, command.id)) {
    engine.bookkeeper->name_track(session::track_display_name(engine.drive.session));
  }
}

void handle(EngineState& engine, const TrackDelete& command) {
  track::delete_library_track(library_of(engine), command.id);
  after_track_change(engine);
}

void handle(EngineState& engine, const TrackDuplicate& command) {
  track::duplicate_library_track(library_of(engine), command.id, new_uuid());
  after_track_change(engine);
}

void handle(EngineState& engine, const TrackSetSectors& command) {
  // Checked before the branch, so that both ways below refuse the same lists and a refused one
  // changes nothing.
  if (!track::sector_boundaries_fit(command.boundaries)) {
    engine.sink.notice(notice::Error{"error.tooManySectors", ""});
    return;
  }
  // The track being driven goes through the session, as in SetSectors; any other track is changed
  // in the library alone.
  if (is_current_track(engine, command.id)) {
    session::set_track_sectors(engine.drive.session, command.boundaries, engine.config.settings);
  } else {
    track::set_library_sectors(library_of(engine), command.id, command.boundaries);
  }
  after_track_change(engine);
}

void handle(EngineState& engine, const TrackImport& command) {
  // The new id is made here rather than taken from the file, so a track can come back beside the
  // one it was exported from.
  const auto imported = track::import_track_file(library_of(engine), command.json, new_uuid());
  if (!imported) {
    engine.sink.notice(notice::Error{"error.trackImport", imported.error()});
  }
  after_track_change(engine);
}

void handle(EngineState& engine, const TrackExport& command) {
  // Points into the library, so it is used at once and not kept past an edit.
  const track::TrackRecord* record = track::find_library_track(library_of(engine), command.id);
  if (!record) {
    return;
  }
  if (const Status written = write_file(command.path, track::serialize_track_record(*record));
      !written) {
    engine.sink.notice(notice::Error{"error.fileWrite", written.error()});
  }
}

void handle(EngineState& engine, const TrackPacksChanged&) {
  // A demo has a library of its own, which must not take in the game's track packs.
  if (engine.data_source() == source::DataSource::demo) {
    return;
  }
  auto pack = track::load_game_pack(json::name_of(engine.drive.game), engine.config.data_dir);
  // The library is moved out, joined with the pack and put back in the same place, so the tracks
  // already in it are not copied.
  library_of(engine) =
      track::attach_pack_to_library(std::move(library_of(engine)), std::move(pack));
  after_track_change(engine);
}

}  // namespace corvane::engine
