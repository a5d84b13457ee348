/*
 * Covers the route of a circuit from text to loaded pack: which rows count, what a refresh writes
 * and keeps, and how an installed pack merges with built-in circuits. The row and refresh tests
 * share rows_and, whose text is one row short, so the last line alone decides whether a circuit
 * results. The merge test needs no files and compares packs as single strings.
 */
#include "track/world/pack.h"

#include <tuple>

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "track/pack/file.h"
#include "track/world/circuit_file.h"

namespace corvane::track {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;

// 49 rows: one short of a circuit.
std::string rows_and(std::string_view last_line) {
  // Neither of these two lines may count as a row. If one did, the 49 rows below would already
  // make 50 and the unusable last lines would pass.
  std::string text = "# 1,2,3,4\r\nx,y,right,left\r\n";
  for (int i = 0; i < 49; ++i) {
    text += fmt::format("{}.25, -2.25, 6, 7\r\n", i);
  }
  return text.append(last_line);
}

TEST(CircuitFile, NeedsFiftyUsableRows) {
  // A field that is not a number is skipped, so "1,2,abc,3,+4e0" still yields four values. 1e39 is
  // beyond the range of a float, and a width of 60 is accepted where 60.05 is not.
  const std::pair<const char*, bool> cases[] = {
      {"1,2,3,60", true},   {"1,2,abc,3,+4e0", true}, {"1,2,3", false},       {"1,2,3,4,5", false},
      {"1,2,3,inf", false}, {"1e39,2,3,4", false},    {"1,2,3,60.05", false}, {"1,2,-0.1,4", false},
  };
  for (const auto& [line, usable] : cases) {
    EXPECT_EQ(world_track_for_key("Spa", rows_and(line)).has_value(), usable) << line;
  }
  // The last point (41, 0) lies about 41 m from the first, (0.25, -2.25), so the ends do not meet.
  EXPECT_FALSE(world_track_for_key("Spa", rows_and("41,0,3,4"))->closed);
}

TEST(WorldPack, ARefreshReplacesThePackAndAFailedOneKeepsIt) {
  const corvane::testing::TempFolder folder;
  const std::string text = rows_and("1,2,3,4");
  const auto refresh = [&](std::vector<CircuitFile> files) {
    return refresh_world_pack(folder.path(), files, "today");
  };
  // Reads the file itself, past the cache, to see what the refresh really left on disk.
  const auto installed = [&] {
    return must(parse_world_pack(must(read_pack_file(pack_file_path(folder.path(), "world")))));
  };
  EXPECT_EQ(must(refresh({{"Monza", text}, {"Spa", text}})), 2U);
  // "austin" adds nothing beside "Austin", so one circuit is written, and it replaces the two from
  // before.
  EXPECT_EQ(must(refresh({{"Austin", text}, {"austin", text}})), 1U);
  EXPECT_EQ(error_of(refresh({{"Spa", "1,2,3,4"}})), "no circuit could be read");

  const WorldPack pack = installed();
  EXPECT_EQ(pack.built, "today");
  ASSERT_EQ(pack.tracks.size(), 1U);
  const WorldTrack& track = pack.tracks.front();
  EXPECT_EQ(track.id, "tum:Austin");
  EXPECT_EQ(track.name, "Circuit of the Americas");
  // Here the last point (1, 2) is only some 4 m from the first, near enough to count as closed.
  EXPECT_TRUE(track.closed);
  // Row 2 holds 2.25 and -2.25, so coordinates are kept to a tenth of a metre, with halves rounded
  // away from zero.
  EXPECT_EQ(track.center[2], (StoredPoint{2.3F, -2.3F}));
  // The fourth column is the left width; the third, 6, is the right.
  EXPECT_EQ(track.left[2], 7);
  EXPECT_EQ(load_world_pack(folder.path())->tracks.front().id, "tum:Austin");
}

WorldTrack named(std::string id, std::string name = "") {
  return {.id = std::move(id), .name = std::move(name)};
}

std::string described(const std::shared_ptr<const WorldPack>& pack) {
  if (!pack) {
    return "none";
  }
  std::string text = fmt::format("built '{}':", pack->built);
  for (const WorldTrack& track : pack->tracks) {
    text += fmt::format(" {}{}", track.id, track.name);
  }
  return text;
}

TEST(WorldPack, TheInstalledFileComesFirstAndReplacesTheBuiltInCircuitsOfItsIds) {
  const std::vector<WorldTrack> builtin{named("tum:Monza"), named("tum:Spa")};
  const WorldPack file{.built = "2026-05-01",
                       .tracks = {named("tum:Spa", "(file)"), named("tum:Zandvoort")}};
  WorldPack other_version = file;
  other_version.version = 2;
  WorldPack other_format = file;
  other_format.format = "kelvra-track-pack";
  // The expected strings fix the order too: the file's circuits, then the built-in ones it lacks.
  // The last case shows that a supported pack without circuits still gives a pack, while a damaged
  // one with nothing built in gives null.
  const std::tuple<Result<WorldPack>, std::vector<WorldTrack>, std::string> cases[] = {
      {fail("damaged"), {}, "none"},
      {fail("damaged"), builtin, "built '': tum:Monza tum:Spa"},
      {other_version, builtin, "built '': tum:Monza tum:Spa"},
      {other_format, builtin, "built '': tum:Monza tum:Spa"},
      {file, builtin, "built '2026-05-01': tum:Spa(file) tum:Zandvoort tum:Monza"},
      {file, {}, "built '2026-05-01': tum:Spa(file) tum:Zandvoort"},
      {WorldPack{.built = "d"}, {}, "built 'd':"},
  };
  for (const auto& [installed, carried, expected] : cases) {
    EXPECT_EQ(described(merge_world_packs(installed, carried)), expected);
  }
}

}  // namespace
}  // namespace corvane::track
