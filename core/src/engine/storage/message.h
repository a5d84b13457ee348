#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/lap_sample.h"
#include "analysis/trace.h"
#include "base/channel.h"
#include "base/json.h"
#include "engine/notice.h"
#include "games/context.h"
#include "session/lap_summary.h"
#include "session/session_event.h"

namespace corvane::engine {

// What the engine sends to the storage thread. `id` is always the session's. The JSON form is the
// record of the journal, so what one version wrote the next must still read.
namespace storage_msg {

struct Race {
  std::string id;
  session::RaceUpdate update;
};
JSON_RECORD(Race, (id, update))

struct Context {
  std::string id;
  games::SessionContext context;
};
JSON_RECORD(Context, (id, context))

// Starts the session's row, or updates its car and track. `started_ms` is when it was driven, kept
// with a write that waits in the journal; 0, as in a journal of an earlier version, stands for the
// time the store takes it.
struct Session {
  std::string id;
  int32_t car_code = 0;
  std::string car_name;
  std::optional<std::string> category;
  std::string track;
  int64_t started_ms = 0;
};
JSON_RECORD(Session, (id, car_code, car_name, category, track, started_ms), snake_case,
            defaulted("started_ms"))

// Journaled as the bytes of the store's sample blob, or null.
struct LapSamples {
  std::optional<std::vector<analysis::LapSample>> list;
};
void json_write(json::Writer& writer, const LapSamples& samples);
Status json_read(const json::Value& value, LapSamples& samples);

// Journaled as [the bytes of the trace blob, the analysis], or null.
struct AnalysedTrace {
  std::optional<std::pair<analysis::LapTrace, analysis::LapAnalysis>> pair;
};
void json_write(json::Writer& writer, const AnalysedTrace& trace);
Status json_read(const json::Value& value, AnalysedTrace& trace);

struct Lap {
  std::string id;
  session::LapSummary lap;
  int64_t completed_ms = 0;
  LapSamples samples;
  AnalysedTrace trace;
};
JSON_RECORD(Lap, (id, lap, completed_ms, samples, trace), snake_case, defaulted("completed_ms"))

struct Recording {
  std::string id;
  std::string path;
};
JSON_RECORD(Recording, (id, path))

struct Track {
  std::string id;
  std::string name;
};
JSON_RECORD(Track, (id, name))

struct End {
  std::string id;
};
JSON_RECORD(End, (id))

// The others write nothing; they steer the thread.

// Tries the queued writes again.
struct Retry {};

// Answers whether everything sent before it is stored.
struct Barrier {
  Sender<Status> reply;
};

// Repeats the notice of a failure that still lasts.
struct Snapshot {};

// A notice for the window, which waits for one to open.
struct Tell {
  notice::Error said;
};

using StorageMsg = std::variant<Race, Context, Retry, Session, Lap, Recording, Track, End, Barrier,
                                Snapshot, Tell>;
JSON_UNION(StorageMsg, keyed, "Race", "Context", "Retry", "Session", "Lap", "Recording", "Track",
           "End")

}  // namespace storage_msg

using storage_msg::StorageMsg;

// What the persistence notices call a write. The default stands for the store as a whole.
struct WriteTarget {
  std::string session_id = "storage";
  std::optional<std::string> lap_id;

  bool operator==(const WriteTarget&) const = default;
};

WriteTarget target_of(const StorageMsg& message);

}  // namespace corvane::engine
