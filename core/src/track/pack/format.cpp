#include "track/pack/format.h"

#include <algorithm>
#include <utility>

#include "base/json.h"
#include "track/pack/file.h"

namespace corvane::track {

Result<TrackPack> parse_track_pack(std::string_view text) {
  Result<TrackPack> pack = json::read<TrackPack>(text);
  if (!pack) {
    return fail("invalid track pack: {}", pack.error());
  }
  if (pack->format != track_pack_format || pack->version != track_pack_version) {
    return fail("unsupported track pack");
  }
  return pack;
}

Result<TrackPack> decode_track_pack(ByteView bytes) {
  return parse_track_pack(TRY(decompress_pack(bytes)));
}

Result<Bytes> encode_track_pack(const TrackPack& pack) {
  return compress_pack(json::write(pack));
}

TrackPack merge_track_packs(TrackPack base, TrackPack incoming) {
  for (PackTrack& track : incoming.tracks) {
    const auto known = std::ranges::find(base.tracks, track.id, &PackTrack::id);
    if (known == base.tracks.end()) {
      base.tracks.push_back(std::move(track));
    } else if (track.is_surveyed() && (!known->is_surveyed() || track.updated > known->updated)) {
      *known = std::move(track);
    }
  }
  base.built = std::max(base.built, incoming.built);
  return base;
}

}  // namespace corvane::track
