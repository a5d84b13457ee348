#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/drive.h"
#include "engine/events.h"

namespace corvane::engine {

// Sends the state of a drive to the interface, and remembers what the interface has, so that the
// bulky events go out only when they changed. `send_` operations always send; `update_` operations
// are cheap enough to call for every sample. The sink must outlive the publisher.
class Publisher {
 public:
  explicit Publisher(EventSink& sink) : sink_(sink) {}

  // The system channels come from `status`, which may be up to a status step old.
  void send_frame(const Drive& drive, const source::EngineStatus& status,
                  source::DataSource data_source, bool recording, Instant now);

  void send_session(const Drive& drive, Instant now);
  // At most every 150 ms, since it carries every lap.
  void update_session(const Drive& drive, Instant now);

  void send_standings(const Drive& drive, Instant now);
  // At most every 500 ms.
  void update_standings(const Drive& drive, Instant now);

  void send_tracks(const Drive& drive);

  void update_meta(const Drive& drive, const source::EngineStatus& status);
  void resend_meta(const Drive& drive, const source::EngineStatus& status);

 private:
  // Whatever changes the meta map changes one of these.
  struct MetaInputs {
    uint64_t session_revision = 0;
    uint64_t identity_revision = 0;
    std::optional<std::string> ps_ip;

    bool operator==(const MetaInputs&) const = default;
  };

  EventSink& sink_;
  uint64_t frames_sent_ = 0;
  uint64_t session_revision_ = 0;
  Instant session_sent_at_;
  std::vector<games::CarStanding> standings_;
  Instant standings_sent_at_;
  MetaMap meta_;
  std::optional<MetaInputs> meta_inputs_;
};

}  // namespace corvane::engine
