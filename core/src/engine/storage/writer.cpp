#include "engine/storage/writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <thread>

#include "base/numbers.h"
#include "base/scope_exit.h"
#include "engine/log.h"
#include "storage/damage.h"
#include "storage/live_session.h"
#include "storage/race_history.h"
#include "storage/sessions.h"

namespace corvane::engine {
namespace {

using storage::Store;
using storage::StoreStatus;

constexpr const char* invalid_write = "invalid pending write";

// The row is missing when the driver has deleted the session that is still being driven. A row
// that cannot be made now says nothing about the write, which waits rather than being set aside.
Status ensure_row(Store& store, const std::string& session_id) {
  const auto created = storage::ensure_session_row(store, session_id);
  if (!created) {
    return fail(created.error().message);
  }
  if (*created) {
    logger.warn("session {} had no row before its lap: a minimal one was created", session_id);
  }
  return {};
}

// The writes that belong to a session that may no longer have a row.
const std::string* owning_session(const StorageMsg& write) {
  if (const auto* race = std::get_if<storage_msg::Race>(&write)) {
    return &race->id;
  }
  if (const auto* lap = std::get_if<storage_msg::Lap>(&write)) {
    return &lap->id;
  }
  return nullptr;
}

StoreStatus store_write(Store& store, const storage_msg::Race& race) {
  return storage::store_race_update(store, race.id, race.update);
}

StoreStatus store_write(Store& store, const storage_msg::Context& context) {
  return storage::update_session_context(store, context.id, context.context);
}

StoreStatus store_write(Store& store, const storage_msg::Session& session) {
  return storage::upsert_session(store, session.id,
                                 {.car_code = session.car_code,
                                  .car_name = session.car_name,
                                  .category = session.category,
                                  .track_name = session.track,
                                  .started_ms = session.started_ms});
}

StoreStatus store_write(Store& store, const storage_msg::Lap& lap) {
  storage::LapTelemetry telemetry{.samples = lap.samples.list};
  if (lap.trace.pair) {
    telemetry.trace = &lap.trace.pair->first;
    telemetry.analysis = &lap.trace.pair->second;
  }
  TRY(storage::store_lap(store, lap.id, lap.lap, lap.completed_ms, telemetry));
  return storage::set_recording_bytes(store, lap.id);
}

StoreStatus store_write(Store& store, const storage_msg::Recording& recording) {
  return storage::set_recording(store, recording.id, recording.path);
}

StoreStatus store_write(Store& store, const storage_msg::Track& track) {
  return storage::set_session_track_name(store, track.id, track.name);
}

StoreStatus store_write(Store& store, const storage_msg::End& end) {
  return storage::close_session(store, end.id);
}

// Only a journal that was tampered with can queue a message that is no write.
template <typename Steering>
StoreStatus store_write(Store&, const Steering&) {
  return fail(invalid_write);
}

size_t count_laps(const WriteQueue& queue) {
  return saturate<size_t>(std::ranges::count_if(queue, [](const StorageMsg& write) {
    return std::holds_alternative<storage_msg::Lap>(write);
  }));
}

// A full disk, a full quota, or a file that may grow no more: no room either way.
bool is_out_of_room(const std::string& error) {
  return std::ranges::any_of(std::array{ENOSPC, EDQUOT, EFBIG},
                             [&](int code) { return error == os_error_text(code); });
}

bool is_permanent(const storage::StoreError& error) {
  return error.is_permanent() || error.message == storage::empty_event_id ||
         error.message == invalid_write;
}

}  // namespace

void StorageWriter::enqueue(StorageMsg write) {
  keeper_->hold(write);
  enqueue_held(std::move(write));
}

void StorageWriter::accept(StorageMsg write) {
  keeper_->hold(write);
  accept_held(std::move(write));
}

void StorageWriter::accept_held(StorageMsg write) {
  enqueue_held(std::move(write));
  if (failing()) {
    report_failure(last_failure_->detail);
  } else {
    std::ignore = process_queue();
  }
}

void StorageWriter::finish() {
  if (failing()) {
    std::ignore = journal_queue();
    unsaved_tracks_->write_again();
  } else {
    std::ignore = process_queue();
  }
  const size_t laps = count_laps(queue_);
  if (held_in_memory_ > 0) {
    logger.error("storage stops with {} laps held in memory only, which are lost", held_in_memory_);
  }
  if (laps > held_in_memory_) {
    logger.warn(
        "storage stops with {} laps not yet stored: they wait in the journal for the next start",
        laps - held_in_memory_);
  }
  if (const size_t tracks = unsaved_tracks_->count(); tracks > 0) {
    logger.error("storage stops with {} track files not written, which are lost", tracks);
  }
}

Status StorageWriter::process_queue() {
  const storage::DamageScope damage;
  Status outcome = drain();
  // Told once for each run of attempts that meet it, rather than at every retry.
  if (!damage.met().empty() && !std::exchange(damage_met_, true)) {
    storage::report_damage(damage.met().front(), attempt_name());
  } else if (outcome) {
    damage_met_ = false;
  }
  // After the laps, which the little room that a disk may have left is kept for.
  unsaved_tracks_->write_again();
  if (!outcome) {
    report_failure(outcome.error());
    return outcome;
  }
  tell_held_laps(0, "");
  // The interface clears its other entries in error with this "saved", as nothing is queued.
  if (const auto failure = std::exchange(last_failure_, std::nullopt)) {
    report_saved({failure->session_id, failure->lap_id});
  }
  return outcome;
}

void StorageWriter::answer_snapshot() {
  window_listens_ = true;
  for (const notice::Error& said : std::exchange(untold_, {})) {
    sink_.notice(said);
  }
  repeat_failure();
}

std::string StorageWriter::attempt_name() const {
  if (queue_.empty()) {
    return "opening the store";
  }
  const WriteTarget target = target_of(queue_.front());
  return target.lap_id ? fmt::format("the storage write of lap {} of session {}", *target.lap_id,
                                     target.session_id)
                       : fmt::format("the storage write of session {}", target.session_id);
}

void StorageWriter::repeat_failure() {
  if (last_failure_) {
    sink_.notice(*last_failure_);
  }
}

Status StorageWriter::discard_pending() {
  // The interface is still waiting to hear of each lap.
  while (!queue_.empty()) {
    pop_front();
  }
  // Laps deleted with their data are never told as saved.
  held_in_memory_ = 0;
  unsaved_tracks_->forget_all();
  return keeper_->discard();
}

Status StorageWriter::drain() {
  TRY(load_journal());
  TRY(open_store());
  while (!queue_.empty()) {
    TRY(write_front());
  }
  return keeper_->settle();
}

// A journal that cannot be read would hold up every write of this run, and none of them could be
// journaled in its place. So it is moved aside as it is, for the driver to look into, and the
// writes go on. Only when it cannot be moved do they wait.
Status StorageWriter::load_journal() {
  if (journal_loaded_) {
    return {};
  }
  JournalKeeper::Earlier earlier = TRY(keeper_->load());
  if (earlier.set_aside) {
    logger.error("the pending session journal could not be read, and was kept as {}: {}",
                 earlier.set_aside->string(), earlier.why);
    tell_when_heard({"history.journalSetAside", earlier.set_aside->string()});
  }
  std::ranges::move(queue_, std::back_inserter(earlier.writes));
  queue_ = std::move(earlier.writes);
  journal_loaded_ = true;
  return {};
}

void StorageWriter::tell_when_heard(notice::Error said) {
  if (window_listens_) {
    sink_.notice(said);
  } else {
    untold_.push_back(std::move(said));
  }
}

Status StorageWriter::open_store() {
  if (!store_) {
    Store store = TRY(storage::open(store_path_, {.timeout = busy_timeout_}));
    if (store.read_only()) {
      // The history is still shown; what is driven now stays in memory, its laps in error.
      tell_when_heard({"history.readOnly", storage::why_read_only(store_path_).value_or("")});
    } else {
      TRY(storage::mark_interrupted_sessions(store));
    }
    store_.emplace(std::move(store));
  }
  return {};
}

Status StorageWriter::write_front() {
  const StorageMsg& front = queue_.front();
  if (const std::string* session_id = owning_session(front)) {
    TRY(ensure_row(*store_, *session_id));
  }
  const StoreStatus written =
      std::visit([this](const auto& write) { return store_write(*store_, write); }, front);
  if (!written) {
    if (!is_permanent(written.error())) {
      return fail(written.error().message);
    }
    set_aside(front, written.error().message);
  }
  if (const auto* end = std::get_if<storage_msg::End>(&front)) {
    announce_end(end->id);
  }
  pop_front();
  return {};
}

void StorageWriter::pop_front() {
  const WriteTarget target = target_of(queue_.front());
  const bool race_only = std::holds_alternative<storage_msg::Race>(queue_.front());
  queue_.pop_front();
  keeper_->take_oldest();
  report_saved(target, race_only);
}

// The rejected file is never read back, so the write is missing from the history either way, and
// the driver is told so. "saved" follows all the same: nothing else clears the interface's entry.
void StorageWriter::set_aside(const StorageMsg& write, const std::string& reason) {
  logger.error("pending write for session {} rejected, set aside: {}", target_of(write).session_id,
               reason);
  if (const Status kept = Journal::set_aside(store_path_, write); !kept) {
    logger.error("could not keep the rejected write: {}", kept.error());
  }
  sink_.notice(notice::Error{"history.saveFailed", reason});
}

void StorageWriter::announce_end(const std::string& session_id) {
  const auto session = storage::get_session(*store_, session_id).value_or(std::nullopt);
  if (session && session->laps > 0) {
    sink_.notice(notice::SessionEnded{session_id, saturate<uint32_t>(session->laps)});
  }
}

void StorageWriter::report_failure(const std::string& text) {
  const bool held_in_memory = !journal_queue();
  const WriteTarget target = queue_.empty() ? WriteTarget() : target_of(queue_.front());
  last_failure_ = {target.session_id, target.lap_id, PersistenceState::error,
                   queue_.size(),     text,          held_in_memory};
  repeat_failure();
}

bool StorageWriter::journal_queue() {
  const JournalKeeper::OnDisk on_disk = keeper_->journal_now();
  const std::string error = on_disk.written ? "" : on_disk.written.error();
  if (!on_disk.written) {
    logger.error("could not journal pending session writes: {}", error);
  }
  tell_held_laps(on_disk.laps_in_memory, error);
  return on_disk.written.has_value() || queue_.empty();
}

// Told at the first lap that only memory holds and at each one more, then once when they are
// safe; the window that opens later learns of them from the persistence notice.
void StorageWriter::tell_held_laps(size_t laps, const std::string& error) {
  if (laps == held_in_memory_) {
    return;
  }
  // A folder that cannot be written was told of once, with its reason and what it means.
  const bool told_already = store_ && store_->read_only();
  if (laps > held_in_memory_ && !told_already) {
    const char* key = is_out_of_room(error) ? "history.diskFull" : "history.journalFailed";
    sink_.notice(notice::Error{key, std::to_string(laps)});
  } else if (laps == 0 && !told_already) {
    sink_.notice(notice::Error{"history.heldLapsSaved", std::to_string(held_in_memory_)});
  }
  held_in_memory_ = laps;
}

void StorageWriter::report_saved(const WriteTarget& target, bool race_only) {
  sink_.notice(notice::Persistence{.session_id = target.session_id,
                                   .lap_id = target.lap_id,
                                   .state = PersistenceState::saved,
                                   .pending = queue_.size(),
                                   .race_only = race_only});
}

}  // namespace corvane::engine
