/*
 * Records what the engine publishes so that a test can look at it afterwards. Most events go
 * through `keep`, which adds the event's name to one ordered list and overwrites the stored value;
 * notices and engineer callouts pile up in lists of their own. One mutex guards all of it, and the
 * readers return copies, which later events don't change.
 */
#include "engine/testing/event_log.h"

namespace corvane::engine::testing {

void EventLog::frame(const TelemetryFrame& frame) {
  keep("frame", latest_.frame, frame);
}

void EventLog::session(const session::SessionSnapshot& session) {
  keep("session", latest_.session, session);
}

void EventLog::meta(const MetaMap& meta) {
  keep("meta", latest_.meta, meta);
}

void EventLog::status(const source::EngineStatus& status) {
  keep("status", latest_.status, status);
}

void EventLog::notice(const Notice& notice) {
  const std::lock_guard lock(mutex_);
  types_.emplace_back("notice");
  notices_.push_back(notice);
}

// A span only borrows its elements, so they are copied into a vector that the log owns.
void EventLog::tracks(std::span<const TrackListItem> tracks) {
  keep("tracks", latest_.tracks, std::vector(tracks.begin(), tracks.end()));
}

void EventLog::standings(std::span<const games::CarStanding> standings) {
  keep("standings", latest_.standings, std::vector(standings.begin(), standings.end()));
}

void EventLog::engineer(const EngineerCallout& callout) {
  keep("engineer", latest_.engineer, callout);
  // `keep` locks the same mutex, and std::mutex is not recursive, so this lock may be taken only
  // after it returns.
  const std::lock_guard lock(mutex_);
  engineer_.push_back(callout);
}

std::vector<EngineerCallout> EventLog::engineer_events() const {
  const std::lock_guard lock(mutex_);
  return engineer_;
}

EventLog::Latest EventLog::latest() const {
  const std::lock_guard lock(mutex_);
  return latest_;
}

std::vector<std::string_view> EventLog::types() const {
  const std::lock_guard lock(mutex_);
  return types_;
}

std::vector<Notice> EventLog::all_notices() const {
  const std::lock_guard lock(mutex_);
  return notices_;
}

std::vector<std::string> EventLog::errors() const {
  std::vector<std::string> keys;
  for (const notice::Error& error : notices<notice::Error>()) {
    keys.push_back(error.key);
  }
  return keys;
}

// `latest_` stays, so `latest()` still shows events sent before the clear.
void EventLog::clear() {
  const std::lock_guard lock(mutex_);
  types_.clear();
  notices_.clear();
  engineer_.clear();
}

}  // namespace corvane::engine::testing
