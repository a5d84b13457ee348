#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "engine/notice.h"
#include "engine/telemetry_frame.h"
#include "engineer/callout.h"
#include "games/car_standing.h"
#include "session/snapshot.h"
#include "source/status.h"
#include "track/point.h"

// What the engine tells the interface, and how that is written.
namespace corvane::engine {

// The texts of the text channels, by channel id.
using MetaMap = std::map<std::string, std::string>;

struct TrackListItem {
  std::string id;
  std::string name;
  std::string layout;
  int64_t created = 0;
  double length_m = 0;
  uint64_t sample_count = 0;
  std::vector<double> sectors;
  std::vector<track::Point> points;
  // The live session is on this track.
  bool current = false;
};
JSON_RECORD(TrackListItem,
            (id, name, layout, created, length_m, sample_count, sectors, points, current))

using engineer::EngineerCallout;
using engineer::EngineerTier;

// The engine's outlet. The engine thread calls it from inside its loop, and the storage thread
// sends notices at the same time, so an implementation takes calls from both and never waits.
// Arguments last for the call.
class EventSink {
 public:
  virtual ~EventSink() = default;

  virtual void frame(const TelemetryFrame& frame) = 0;
  virtual void session(const session::SessionSnapshot& session) = 0;
  virtual void meta(const MetaMap& meta) = 0;
  virtual void status(const source::EngineStatus& status) = 0;
  virtual void notice(const Notice& notice) = 0;
  virtual void tracks(std::span<const TrackListItem> tracks) = 0;
  virtual void standings(std::span<const games::CarStanding> standings) = 0;
  virtual void engineer(const EngineerCallout& callout) = 0;
};

// The type of each event: the name of the sink's operation that sends it.
namespace event_type {
inline constexpr std::string_view frame = "frame";
inline constexpr std::string_view session = "session";
inline constexpr std::string_view meta = "meta";
inline constexpr std::string_view status = "status";
inline constexpr std::string_view notice = "notice";
inline constexpr std::string_view tracks = "tracks";
inline constexpr std::string_view standings = "standings";
inline constexpr std::string_view engineer = "engineer";
}  // namespace event_type

// {"t":"<the sink's operation>","d":<the data>}, with no white space. Receivers tell the type of
// an event from its first bytes.
std::string event_to_json(const TelemetryFrame& frame);
std::string event_to_json(const session::SessionSnapshot& session);
std::string event_to_json(const MetaMap& meta);
std::string event_to_json(const source::EngineStatus& status);
std::string event_to_json(const Notice& notice);
std::string event_to_json(std::span<const TrackListItem> tracks);
std::string event_to_json(std::span<const games::CarStanding> standings);
std::string event_to_json(const EngineerCallout& callout);

}  // namespace corvane::engine
