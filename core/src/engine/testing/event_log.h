#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "engine/events.h"

namespace corvane::engine::testing {

// A sink that keeps every notice and the latest of each other event. Safe from any thread.
class EventLog : public EventSink {
 public:
  struct Latest {
    TelemetryFrame frame;
    session::SessionSnapshot session;
    MetaMap meta;
    source::EngineStatus status;
    std::vector<TrackListItem> tracks;
    std::vector<games::CarStanding> standings;
    EngineerCallout engineer;
  };

  void frame(const TelemetryFrame& frame) override;
  void session(const session::SessionSnapshot& session) override;
  void meta(const MetaMap& meta) override;
  void status(const source::EngineStatus& status) override;
  void notice(const Notice& notice) override;
  void tracks(std::span<const TrackListItem> tracks) override;
  void standings(std::span<const games::CarStanding> standings) override;
  void engineer(const EngineerCallout& callout) override;

  Latest latest() const;

  // "frame", "notice", ... in the order sent.
  std::vector<std::string_view> types() const;
  std::vector<Notice> all_notices() const;
  std::vector<EngineerCallout> engineer_events() const;

  template <typename Kind>
  std::vector<Kind> notices() const {
    std::vector<Kind> found;
    for (const Notice& notice : all_notices()) {
      if (const auto* wanted = std::get_if<Kind>(&notice)) {
        found.push_back(*wanted);
      }
    }
    return found;
  }

  // The keys of the error notices.
  std::vector<std::string> errors() const;

  // Forgets the types, the notices and the engineer events.
  void clear();

 private:
  template <typename Kept, typename Event>
  void keep(std::string_view type, Kept& kept, Event&& event) {
    const std::lock_guard lock(mutex_);
    types_.push_back(type);
    kept = std::forward<Event>(event);
  }

  mutable std::mutex mutex_;
  Latest latest_;
  std::vector<std::string_view> types_;
  std::vector<Notice> notices_;
  std::vector<EngineerCallout> engineer_;
};

}  // namespace corvane::engine::testing
