/*
 * Turns the progress of a drive into messages for the storage thread. `stored_` decides
 * everything: it is set when a session begins to be stored, supplies the id of most messages, and
 * is cleared when the session ends. Updates, packets, a finished lap and the start of a recording
 * can each begin a session, and all go through `begin_session`, which closes the previous one
 * first. Identity and context are sent again only when they differ from what `stored_` remembers.
 */
#include "engine/bookkeeper.h"

#include "base/numbers.h"
#include "engine/identity.h"
#include "games/catalog.h"

namespace corvane::engine {
namespace {

std::optional<uint32_t> race_position(double value) {
  const auto position = saturate<uint32_t>(value);
  return position == value && session::is_race_position(position) ? std::optional(position)
                                                                  : std::nullopt;
}

// An absent flag is NaN, equals neither number and so ends as unknown, not as outside.
session::PitSignal pit_signal(double flag) {
  if (flag == 0) {
    return session::PitSignal::outside;
  }
  return flag == 1 ? session::PitSignal::inside : session::PitSignal::unknown;
}

// While the car is not driven only the two clocks are filled in, so values from a menu do not
// reach the race. `at_ms` comes from `now_ms()`, `time_ms` from the caller's uptime.
session::StandingsInput observe_race(const Drive& drive, double uptime_ms) {
  session::StandingsInput input{.at_ms = now_ms(), .time_ms = uptime_ms};
  if (drive.driving) {
    input.lap = drive.lap_count;
    input.position = race_position(drive.frame[slot::race_position]);
    input.in_pit = pit_signal(drive.frame[slot::flags_in_pit_lane]);
    input.speed = if_finite(drive.frame[slot::vehicle_speed]);
    input.standings = drive.standings;
  }
  return input;
}

}  // namespace

void Bookkeeper::note(Drive& drive, const session::SessionUpdate& update) {
  if (const auto* started = std::get_if<session::SessionStarted>(&update)) {
    change_session(drive, *started);
  } else if (const auto* completed = std::get_if<session::LapCompleted>(&update)) {
    // Track updates for a session that is not stored are dropped here; its identity, sent when
    // storing begins, carries the track name anyway.
    store_lap(drive, *completed);
  } else if (concerns_track(update) && stores(drive)) {
    name_track(track_name(drive));
    sync_context(drive);
  }
}

void Bookkeeper::follow(const Drive& drive, double uptime_ms) {
  if (drive.driving) {
    // Leaves `stored_` set, which the next line relies on. A session begun here has just sent its
    // identity and recorded the revision, so it is not sent twice.
    begin_session(drive);
    if (stored_->identity_revision != drive.identity_revision) {
      send_identity(drive);
    }
  }
  // Also runs while the car is not driven, so the race of a stored session still sees time pass.
  if (stored_) {
    send_race_update(session::standings_update(stored_->race, observe_race(drive, uptime_ms)));
  }
}

void Bookkeeper::interrupt_pit_stop() {
  if (stored_) {
    send_race_update(session::pit_interrupted_update(stored_->race, now_ms()));
  }
}

void Bookkeeper::recording_started(const Drive& drive) {
  if (stored_) {
    // Beginning a session links the recording itself, so the explicit link is needed only for one
    // already stored.
    link_recording();
  } else if (drive.driving) {
    begin_session(drive);
  }
}

void Bookkeeper::name_track(const std::string& name) {
  if (stored_) {
    storage_.send(storage_msg::Track{stored_->id, name});
  }
}

void Bookkeeper::end_session() {
  if (stored_) {
    // The closing race update needs the id and the race, so it goes out before the end message,
    // and the reset comes last.
    send_race_update(session::session_ended_update(stored_->race, now_ms()));
    storage_.send(storage_msg::End{stored_->id});
    stored_.reset();
  }
}

void Bookkeeper::begin_session(const Drive& drive) {
  if (stores(drive)) {
    return;
  }
  end_session();
  stored_ = {.id = drive.session.session_id, .race = {.session_start_ms = now_ms()}};
  // The identity is sent first, then the context from within it, then the recording; each reads
  // `stored_`, set just above.
  send_identity(drive);
  link_recording();
}

void Bookkeeper::change_session(const Drive& drive, const session::SessionStarted& started) {
  if (stored_ && stored_->id != started.session_id) {
    end_session();
  }
  // With a recording open, a driven session is stored at once; otherwise it waits for the next
  // `follow` or completed lap.
  if (recording_.is_open() && drive.driving) {
    begin_session(drive);
  }
}

void Bookkeeper::store_lap(Drive& drive, const session::LapCompleted& completed) {
  storage_msg::Lap write{
      .id = completed.session_id, .lap = completed.lap, .completed_ms = now_ms()};
  const std::string& lap_id = completed.lap.lap_id;
  // The last lap of a session can arrive with the first sample of the next, when the drive already
  // tells of another car.
  if (completed.session_id == drive.session.session_id) {
    begin_session(drive);
    sync_context(drive);
    // A setup that came with the lap is kept; the drive's current one only fills the gap.
    if (!write.lap.setup) {
      write.lap.setup = car_setup(drive);
    }
  }
  if (const session::LapRecord* record = session::find_lap(drive.session, lap_id)) {
    write.samples.list = record->samples;
  }
  write.trace.pair = session::take_lap_trace(drive.session, lap_id);

  // Announced before the lap is handed over, so the saving state is out before the storage thread
  // can start on it.
  sink_.notice(notice::Persistence{.session_id = completed.session_id,
                                   .lap_id = lap_id,
                                   .state = PersistenceState::saving,
                                   .pending = 1});
  // `write` is moved from here on, so what follows reads `completed`.
  storage_.send(std::move(write));
  // A lap of a session that has ended already must not join the race of the next one.
  if (stored_ && stored_->id == completed.session_id) {
    send_race_update(session::lap_completed_update(stored_->race, now_ms(), completed.lap));
  }
}

// Needs a stored session, as do `sync_context` and `link_recording`.
void Bookkeeper::send_identity(const Drive& drive) {
  const bool is_gt7 = drive.game == games::GameId::gt7;
  storage_.send(storage_msg::Session{
      .id = stored_->id,
      .car_code = drive.car_code,
      .car_name = car_name(drive),
      .category = is_gt7 ? category_code(drive) : games::game_info(drive.game).short_name,
      .track = track_name(drive),
      .started_ms = stored_->race.session_start_ms});
  stored_->identity_revision = drive.identity_revision;
  sync_context(drive);
}

void Bookkeeper::sync_context(const Drive& drive) {
  // A new session holds no context yet, which differs from any value, so its first call sends one.
  if (games::SessionContext context = build_context(drive); context != stored_->context) {
    stored_->context = context;
    storage_.send(storage_msg::Context{stored_->id, std::move(context)});
  }
}

void Bookkeeper::link_recording() {
  if (const Path* path = recording_.path()) {
    storage_.send(storage_msg::Recording{stored_->id, path->string()});
  }
}

void Bookkeeper::send_race_update(session::RaceUpdate update) {
  // `follow` calls this after every packet, and dropping empty updates spares the storage thread a
  // message each time.
  if (!update.empty()) {
    storage_.send(storage_msg::Race{stored_->id, std::move(update)});
  }
}

}  // namespace corvane::engine
