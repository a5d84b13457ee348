#include "track/pack/format.h"

#include <gmock/gmock.h>

#include "base/compression.h"
#include "base/testing/results.h"
#include "track/pack/file.h"
#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using namespace testing;

TEST(PackFormat, WritesCompactlyAndReadsBack) {
  const TrackPack pack =
      pack_of({surveyed(pack_track_of("a", {{-1347.3, 2}})), reverse_track_of("b", "a")});
  const Bytes file = must(encode_track_pack(pack));
  EXPECT_EQ(must(decompress_pack(file)),
            R"({"format":"kelvra-track-pack","version":1,"game":"gt7","built":"2026-01-01",)"
            R"("tracks":[{"id":"a","name":"Circuit a","layout":"Full Course","closed":true,)"
            R"("center":[[-1347.3,2.0]],"left":[-4.0],"right":[5.0],"updated":"2026-01-01"},)"
            R"({"id":"b","name":"Circuit b","layout":"Full Course","reverseOf":"a",)"
            R"("closed":true,"center":[]}]})");
  EXPECT_EQ(must(decode_track_pack(file)), pack);
}

TEST(PackFormat, RefusesWhatItCannotTrust) {
  const std::string head = R"({"format":"kelvra-track-pack","game":"gt7","version":)";
  const std::pair<std::string, std::string> cases[] = {
      {head + R"(1,"tracks":[{"id":"a","name":"A"}]})", "(no error)"},
      {head + "2}", "unsupported track pack"},
      {head + "1.5}", "invalid track pack: "},
      {head + R"(1,"tracks":[{"id":"a"}]})", "invalid track pack: missing field `name`"},
      {head + R"(1,"tracks":[{"id":"a","name":"A","center":[[1,2,3]]}]})", "invalid track pack: "},
      {head + "1}" + std::string(max_pack_text_bytes, ' '), std::string(expands_beyond_limit)},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_THAT(error_of(decode_track_pack(gzip(as_bytes(text), 1))), ::testing::StartsWith(error));
  }
}

TEST(PackFormat, AMergeTakesNewTracksAndBetterSurveysOnly) {
  const PackTrack plain = pack_track_of("a", oval());
  const PackTrack june = surveyed(plain, "2026-06");
  const PackTrack other = pack_track_of("b", oval());
  const struct {
    const char* name;
    PackTrack held;
    PackTrack incoming;
    std::vector<PackTrack> merged;
  } cases[] = {
      {"new track", june, other, {june, other}},
      {"first survey", plain, surveyed(plain, ""), {surveyed(plain, "")}},
      {"newer survey", surveyed(plain, "2026-05"), june, {june}},
      {"same date", june, surveyed(pack_track_of("a", oval(200)), "2026-06"), {june}},
      {"no survey", plain, pack_track_of("a", oval(200)), {plain}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(merge_track_packs(pack_of({c.held}), pack_of({c.incoming})).tracks == c.merged)
        << c.name;
  }
}

}  // namespace
}  // namespace corvane::track
