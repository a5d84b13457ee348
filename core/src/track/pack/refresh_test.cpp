/*
 * Runs refreshes in a temporary folder with a registry of its own, whose built-in pack holds just
 * an oval without a survey. The fixture supplies the index and the signatures, and each test
 * chooses the survey bundles, with null for none. Results are read back through the same registry,
 * so the tests also cover the clearing of its cache. The last test checks that cache by itself.
 */
#include "track/pack/refresh.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/text.h"
#include "track/pack/file.h"
#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace testing;

// Both edges 5 m from the oval at its first `points` points, and a wall along its first straight.
json::Value oval_survey(size_t points) {
  const std::vector<Point> centre = oval();
  const std::vector<Point> normals = line_normals(centre, true);
  json::Array edges;
  const auto add = [&](const char* kind, const char* side, Point at) {
    edges.push_back(json::to_value(json::object("kind", kind, "side", side, "x", at.x, "z", at.z)));
  };
  for (size_t i = 0; i < points; ++i) {
    add("edge", "L", centre[i] - normals[i] * 5);
    add("straddle", "R", centre[i] + normals[i] * 5);
    // The wall ends after 90 points, so that a test can look at an index with a wall (40) and at
    // one without (200).
    if (i < 90) {
      add("wall", "L", centre[i] - normals[i] * 9);
    }
  }
  json::Value survey = must(json::parse(R"({
    "meta": {"updated_at": "2026-06"},
    "corners": [{"name": " One ", "apex": {"x": 2.25, "z": -2.25}}, {"name": "No apex"},
                {"name": "Too far", "apex": {"x": 1e39, "z": 0}}],
    "sections": [{"name": "Straight", "start": {"x": 0, "z": 0}, "end": {"x": 10, "z": 1}}]})"));
  survey.set("edges", edges);
  json::Value bundles;
  bundles.set("tracks/oval.json", survey);
  return bundles;
}

// The built-in pack knows the oval's centre line; the catalogue has more.
class PackRefresh : public ::testing::Test {
 protected:
  PackRefresh() {
    const auto signature = [](const char* id, const std::vector<Point>& path) {
      return json::to_value(json::object("official_id", id, "path", path));
    };
    std::vector<Point> absurd = oval();
    // 1e12 still fits in a float, while the 1e39 below does not: is_storable accepts the first and
    // refuses the second.
    absurd[5].x = 1e12;
    std::vector<Point> loop = lopsided_loop();
    loop[5].x = 1e39;
    signatures.set("signatures", json::Array{signature("loop", loop), signature("absurd", absurd)});
  }

  Result<PackRefreshResult> refresh(const json::Value& bundles) {
    return refresh_pack(folder.path(), {index, signatures, bundles}, "2026-07-01", registry);
  }

  std::shared_ptr<const LoadedPack> loaded() { return registry.load("gt7", folder.path()); }
  std::vector<std::string> needs() { return pack_needs(folder.path(), index, registry); }

  // The order of the members matters: `file` is worked out from `folder`, and `registry` keeps
  // only a view of the bytes in `builtin`, which must therefore be declared first and destroyed
  // last.
  corvane::testing::TempFolder folder;
  Path file = pack_file_path(folder.path(), "gt7");
  Bytes builtin = must(encode_track_pack(pack_of({pack_track_of("gt7:oval", oval())})));
  PackRegistry registry{builtin};
  json::Value signatures;
  // Usable entries among broken ones: a bare number, a reverse layout without its forward one, a
  // circuit without a path, and two bundle paths that pack_needs must not ask for.
  json::Value index = must(json::parse(R"json({"configurations": [
    7,
    {"official_id": "oval", "official_name": "Oval",
     "bundle": {"file": "tracks/oval.json", "updated_at": "2026-06"}},
    {"official_id": "back", "official_name": "Oval (Reverse)", "reverse": true},
    {"official_id": "orphan", "official_name": "Gone (Reverse)", "reverse": true},
    {"official_id": "loop", "official_name": "Loop", "bundle": {"file": "tracks/../x.json"}},
    {"official_id": "absurd", "official_name": "Absurd", "bundle": {"file": "maps/a.json"}},
    {"official_id": "pathless", "official_name": "Pathless"}]})json"));
};

TEST_F(PackRefresh, InstallsNewCircuitsAndSurveys) {
  EXPECT_THAT(needs(), ElementsAre("tracks/oval.json"));
  const json::Value bundles = oval_survey(oval().size());
  // The built-in pack has one layout and the result three. The two new ones and the first survey
  // of the oval make 3 improved.
  EXPECT_EQ(
      json::write(must(refresh(bundles))),
      R"({"improved":3,"info":{"game":"gt7","built":"2026-07-01","layouts":3,"surveyed":2}})");

  const PackCircuit& circuit = *loaded()->circuit("gt7:oval");
  // The survey puts the left edge at the centre minus 5 normals and the wall at minus 9, hence the
  // negative offsets.
  EXPECT_EQ(circuit.left.edge[40], -5);
  EXPECT_EQ(circuit.left.wall[40], -9);
  EXPECT_TRUE(std::isnan(circuit.left.wall[200]));
  EXPECT_THAT(circuit.right.wall, IsEmpty());
  // 2.25 is rounded away from zero to 2.3, and the section's label lies midway between its ends:
  // (0 + 10) / 2 = 5 and (0 + 1) / 2 = 0.5. The corners without an apex, or with one too large for
  // a float, get no label.
  EXPECT_THAT(circuit.labels,
              ElementsAre(PackLabel{"One", 2.3F, -2.3F}, PackLabel{"Straight", 5, 0.5F}));

  EXPECT_THAT(needs(), IsEmpty());
  // Without bundles the new pack brings no survey, so the one already installed has to survive the
  // merge.
  EXPECT_EQ(must(refresh(nullptr)).improved, 0U);
  EXPECT_TRUE(loaded()->circuit("gt7:oval")->surveyed) << "a refresh never loses a survey";

  index = must(json::parse(replace_all(json::write(index), "2026-06", "2026-07")));
  EXPECT_THAT(needs(), ElementsAre("tracks/oval.json"));
}

TEST_F(PackRefresh, IgnoresASurveyOfHalfTheLap) {
  EXPECT_EQ(must(refresh(oval_survey(oval().size() / 2))).info->surveyed, 0U);
}

TEST_F(PackRefresh, AnUnusableInstalledFileIsPassedOverAndReplaced) {
  TrackPack foreign = pack_of({pack_track_of("f1:loop", lopsided_loop())});
  foreign.game = "f1";
  for (const Bytes& bytes : {Bytes{1, 2, 3}, must(encode_track_pack(foreign))}) {
    must(write_pack_file(file, bytes));
    // The second round puts a valid F1 pack at the F1 path. It still does not load, since a game
    // without a built-in pack has nothing to merge into.
    must(write_pack_file(pack_file_path(folder.path(), "f1"), bytes));
    // The files were written without the registry knowing, so it would go on serving what it had
    // cached.
    registry.clear();
    EXPECT_EQ(registry.load("f1", folder.path()), nullptr);
    EXPECT_EQ(loaded()->circuits.size(), 1U);
    EXPECT_EQ(must(refresh(nullptr)).info->layouts, 3U);
  }
}

TEST_F(PackRefresh, AFailureChangesNothing) {
  const auto before = loaded();
  // A folder in the place of the pack file makes the write fail.
  must(create_folder(file));
  EXPECT_FALSE(refresh(nullptr));
  index.set("configurations", json::Array{});
  EXPECT_EQ(error_of(refresh(nullptr)), "the track list could not be read");
  // Compares pointers, not contents: neither failure may reach the clear() in refresh_pack, so the
  // cached pack is still the same object.
  EXPECT_EQ(loaded(), before);
}

// A clear() during a load means that the value may come from files since replaced. The first value
// must not be kept, so the second get() runs its own loader and yields 2.
TEST(PackCache, DoesNotKeepWhatWasLoadedAcrossAClear) {
  PackCache<int> cache;
  cache.get("pack", [&] {
    cache.clear();
    return std::make_shared<const int>(1);
  });
  EXPECT_EQ(*cache.get("pack", [] { return std::make_shared<const int>(2); }), 2);
}

}  // namespace
}  // namespace corvane::track
