// A track pack is the catalogue of one game's circuits. Its file is one gzip stream of compact
// JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/json/describe.h"
#include "base/result.h"
#include "track/point.h"

namespace corvane::track {

inline constexpr std::string_view track_pack_format = "kelvra-track-pack";
inline constexpr uint32_t track_pack_version = 1;

// A named place, such as a corner.
struct PackLabel {
  std::string name;
  float x = 0;
  float z = 0;

  friend bool operator==(const PackLabel&, const PackLabel&) = default;
};
JSON_RECORD(PackLabel, (name, x, z))

struct PackTrack {
  std::string id;
  std::string name;
  std::string layout;
  // The circuit that this one drives backwards; such a track has no geometry of its own.
  std::optional<std::string> reverse_of;
  bool closed = false;
  std::vector<StoredPoint> center;
  // Offsets in metres along the centre line's normals. A list counts only with one value for each
  // centre point. In the run-off and wall lists, 0 means that there is none at that point.
  std::vector<float> left;
  std::vector<float> right;
  std::vector<float> runoff_left;
  std::vector<float> runoff_right;
  std::vector<float> wall_left;
  std::vector<float> wall_right;
  std::vector<PackLabel> labels;
  // When the survey last changed. Like `built`, it is compared as text and never parsed.
  std::string updated;

  bool is_surveyed() const {
    return !center.empty() && left.size() == center.size() && right.size() == center.size();
  }

  friend bool operator==(const PackTrack&, const PackTrack&) = default;
};
JSON_RECORD(
    PackTrack,
    (id, name, layout, reverse_of, closed, center, left, right, runoff_left, runoff_right,
     wall_left, wall_right, labels, updated),
    defaulted("layout closed center"),
    omitted("reverse_of left right runoff_left runoff_right wall_left wall_right labels updated"))

struct TrackPack {
  std::string format{track_pack_format};
  uint32_t version = track_pack_version;
  std::string game;
  std::string built;
  std::vector<PackTrack> tracks;

  friend bool operator==(const TrackPack&, const TrackPack&) = default;
};
JSON_RECORD(TrackPack, (format, version, game, built, tracks), defaulted("built tracks"))

// From the JSON text. Refuses another format or version.
Result<TrackPack> parse_track_pack(std::string_view text);

// From the bytes of a pack file.
Result<TrackPack> decode_track_pack(ByteView bytes);

// The bytes of a pack file; fails only for a pack too large to be read again. Every number must
// be finite.
Result<Bytes> encode_track_pack(const TrackPack& pack);

// `base` with the tracks of `incoming` that it lacks, and those whose survey is its first or a
// newer one. No track is ever removed.
TrackPack merge_track_packs(TrackPack base, TrackPack incoming);

}  // namespace corvane::track
