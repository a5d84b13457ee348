// One track of a library, and the JSON document that it is stored as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/result.h"
#include "track/geometry.h"

namespace corvane::track {

inline constexpr uint32_t track_schema_version = 1;
inline constexpr std::string_view unknown_track_name = "Unknown Track";
inline constexpr std::string_view default_track_source = "telemetry";
inline constexpr size_t max_sector_boundaries = 32;
inline constexpr std::string_view track_file_too_large = "track file is too large";

// The coarse shape of a circuit, derived from its points: a file may leave it out.
struct Fingerprint {
  double length_m = 0;
  double width_m = 0;   // Extent along x.
  double height_m = 0;  // Extent along z.
  Point start;

  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};
JSON_RECORD(Fingerprint, (length_m, width_m, height_m, start))

struct TrackRecord {
  uint32_t schema_version = track_schema_version;
  std::string id;
  std::string name;
  std::string layout;
  int64_t created = 0;        // Unix milliseconds.
  uint64_t sample_count = 0;  // Of the lap that the track was learned from.
  double length_m = 0;
  Fingerprint fingerprint;
  std::vector<Point> points;    // In driving order.
  std::vector<double> sectors;  // Boundaries as fractions of the lap.
  std::string source{default_track_source};
  std::optional<std::string> catalog_id;  // The pack circuit that the track is linked to.
  std::string surface;                    // A SurfaceMap as base64.
  uint32_t surface_laps = 0;              // Laps merged into `surface`.
  std::string game_track;                 // The game's own id of the circuit, if it gave one.

  // False while the name is only a placeholder.
  bool is_named() const { return !name.empty() && name != unknown_track_name; }

  friend bool operator==(const TrackRecord&, const TrackRecord&) = default;
};
JSON_RECORD(TrackRecord,
            (schema_version, id, name, layout, created, sample_count, length_m, fingerprint, points,
             sectors, source, catalog_id, surface, surface_laps, game_track),
            defaulted("layout fingerprint sectors source"),
            omitted("catalog_id surface surface_laps game_track"))

// Reads without validating; the error is the JSON reader's.
Result<TrackRecord> parse_track_record(std::string_view text);

// The pretty-printed text of a track file.
std::string serialize_track_record(const TrackRecord& record);

// What every track must pass before it is loaded, imported or written.
Status validate_track_record(const TrackRecord& record);

// A sector boundary lies strictly inside the lap.
inline bool is_sector_boundary(double fraction) {
  return fraction > 0 && fraction < 1;
}

// The fingerprint of a line; zero for an empty one.
Fingerprint fingerprint_of(const TrackLine& line);

// A new track from the cleaned line of a lap.
TrackRecord learned_track_record(std::string id, std::string name, std::vector<Point> points,
                                 std::vector<double> sectors, uint64_t sample_count,
                                 int64_t created_ms);

// The mean distance in metres between the record's line and `line`.
double record_line_mismatch(const TrackLine& line, const TrackRecord& record);

// That distance when `line` is a lap of the record's track, in either direction; else none.
std::optional<double> record_match_score(const TrackRecord& record, const TrackLine& line);

inline bool record_matches_line(const TrackRecord& record, const TrackLine& line) {
  return record_match_score(record, line).has_value();
}

// A game that names its circuit rules out the tracks that are tied to another one.
inline bool hint_allows(std::optional<std::string_view> hint, std::string_view game_track) {
  return !hint || game_track.empty() || game_track == *hint;
}

}  // namespace corvane::track
