#pragma once

#include <optional>
#include <string>

#include "engine/drive.h"
#include "engine/events.h"
#include "engine/recording_control.h"
#include "engine/storage/storage_thread.h"
#include "session/race_tracker.h"

namespace corvane::engine {

// Keeps the stored copy of a live session up to date: its row and context, its laps and the time
// line of its race. A session is stored from the first moment the car is driven, so sitting in a
// menu leaves nothing behind. Only the drive of a live source may be handed to it.
// What it is constructed with must outlive it.
class Bookkeeper {
 public:
  Bookkeeper(const StorageThread& storage, const RecordingControl& recording, EventSink& sink)
      : storage_(storage), recording_(recording), sink_(sink) {}

  bool is_storing() const { return stored_.has_value(); }

  // For each update of the session, in order.
  void note(Drive& drive, const session::SessionUpdate& update);

  // After each packet or sample and its updates. `uptime_ms` is the clock that times pit stops.
  void follow(const Drive& drive, double uptime_ms);

  // The game's clock has jumped, so an open pit stop can no longer be timed.
  void interrupt_pit_stop();

  void recording_started(const Drive& drive);
  void name_track(const std::string& name);

  // Does nothing while no session is stored.
  void end_session();

 private:
  struct StoredSession {
    std::string id;
    session::RaceTracker race;
    // What the store was last told.
    uint64_t identity_revision = 0;
    std::optional<games::SessionContext> context;
  };

  bool stores(const Drive& drive) const {
    return stored_ && stored_->id == drive.session.session_id;
  }

  void begin_session(const Drive& drive);
  void change_session(const Drive& drive, const session::SessionStarted& started);
  void store_lap(Drive& drive, const session::LapCompleted& completed);
  void send_identity(const Drive& drive);
  void sync_context(const Drive& drive);
  void link_recording();
  void send_race_update(session::RaceUpdate update);

  const StorageThread& storage_;
  const RecordingControl& recording_;
  EventSink& sink_;
  std::optional<StoredSession> stored_;
};

}  // namespace corvane::engine
