#pragma once

#include <functional>
#include <optional>

#include "engine/bookkeeper.h"
#include "engine/config.h"
#include "engine/drive.h"
#include "engine/publisher.h"
#include "engine/recording_control.h"
#include "engine/sources/replay_loader.h"
#include "engine/sources/source_state.h"
#include "engine/storage/storage_thread.h"
#include "engineer/state.h"
#include "max/state.h"

namespace corvane::engine {

using Clock = std::function<Instant()>;

// Everything that the engine thread owns. The parts keep their own books; the functions that take
// this record only decide what happens in which order:
//
//   loop.h                   one turn: commands, then the source, then the status
//   commands/handlers.h      what each command does
//   sources/source_step.h    reading the source;  sources/source_control.h   replacing it
//   frame_steps.h            one packet or sample, from the drive to storage and the sink
//   status_step.h            the connection state, and stale frames
struct EngineState {
  // Starts the storage and recorder threads. The sink must outlive the state. Its session knows
  // no track until `open_first_session` has run.
  EngineState(EngineConfig configuration, EventSink& event_sink, Clock clock);

  // The session the engine begins with, with the tracks of the data folder and the game's own
  // pack: the slow part of the start (the GT7 pack takes most of 100 ms to read), so done on the
  // engine's thread after the one that started it has stopped waiting.
  void open_first_session();

  source::DataSource data_source() const { return data_source_of(source); }
  bool is_live() const { return data_source() == source::DataSource::live; }

  // The game the driver is on, which the status names and whose tracks are listed: the running
  // source's, else the one chosen in the settings.
  games::GameId drivers_game() const {
    return std::holds_alternative<Idle>(source) ? chosen_game : drive.game;
  }

  // Null unless what is being driven gets stored: demos and replays never are.
  Bookkeeper* live_bookkeeper() { return is_live() && bookkeeper ? &*bookkeeper : nullptr; }

  // The frame, then what the engineer and the assistant make of it.
  void publish_frame();

  EngineConfig config;
  EventSink& sink;
  const Clock now;
  const Instant started_at;

  SourceState source;
  // As the settings last said; see ChooseGame.
  games::GameId chosen_game = games::GameId::gt7;
  // A recording being read, to become the source once it is in memory.
  ReplayLoader replays;
  // What GT7 was last asked for; it outlasts the link.
  protocol::PacketMode packet_mode = protocol::PacketMode::automatic;
  Drive drive;

  // As of the last status step.
  source::EngineStatus status;
  Instant status_at;

  Publisher publisher;
  RecordingControl recording;
  // Both absent without a data folder.
  std::optional<StorageThread> storage;
  std::optional<Bookkeeper> bookkeeper;

  engineer::EngineerState engineer;
  max::MaxState max;

  // Between a pause and EndPause.
  bool maintenance = false;
};

// The tracks learned in a game, with its track pack. A file that cannot be written waits in
// `unsaved`, when given, for the next attempt.
track::TrackLibrary open_track_library(const EngineConfig& config, games::GameId game,
                                       std::shared_ptr<track::UnsavedTracks> unsaved);

// The same, with the engine's data folder; its files are tried again with the laps.
track::TrackLibrary open_track_library(const EngineState& engine, games::GameId game);

}  // namespace corvane::engine
