/*
 * Sets up what the engine thread owns, opens a game's tracks and publishes frames. The constructor
 * leaves the session without tracks, so `open_first_session` has to follow before the drive can
 * know any.
 */
#include "engine/state.h"

#include "appdata/layout.h"
#include "cars/cars.h"
#include "engine/voice.h"
#include "track/pack/registry.h"

namespace corvane::engine {

// `now` is declared before `started_at`, which calls it; reordering those members would call an
// empty clock.
EngineState::EngineState(EngineConfig configuration, EventSink& event_sink, Clock clock)
    : config(std::move(configuration)),
      sink(event_sink),
      now(std::move(clock)),
      started_at(now()),
      status_at(started_at),
      publisher(sink),
      recording(sink) {
  // Storage comes first because the bookkeeper is built from it. Without a data folder neither
  // exists, and `live_bookkeeper` stays null.
  if (config.data_dir) {
    cars::load_override(*config.data_dir);
    storage.emplace(appdata::ensure_dir(*config.data_dir) / appdata::database_file, sink);
    bookkeeper.emplace(*storage, recording, sink);
  }
}

void EngineState::open_first_session() {
  drive.session = session::new_session(open_track_library(*this, drive.game), config.settings);
}

void EngineState::publish_frame() {
  publisher.send_frame(drive, status, data_source(), recording.is_open(), now());
  speak_after_frame(*this);
}

track::TrackLibrary open_track_library(const EngineConfig& config, games::GameId game,
                                       std::shared_ptr<track::UnsavedTracks> unsaved) {
  track::TrackLibrary library;
  if (config.data_dir) {
    library = track::load_library(appdata::tracks_dir(*config.data_dir, game), std::move(unsaved));
  }
  // The pack is attached even without a data folder, to a library that is then empty.
  return track::attach_pack_to_library(std::move(library),
                                       track::load_game_pack(json::name_of(game), config.data_dir));
}

track::TrackLibrary open_track_library(const EngineState& engine, games::GameId game) {
  return open_track_library(engine.config, game,
                            engine.storage ? engine.storage->unsaved_tracks() : nullptr);
}

}  // namespace corvane::engine
