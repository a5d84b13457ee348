/*
 * Exercises the library against real files in a temporary folder. The fixture keeps a library open
 * on that folder, the tests change it, and reloaded() reads the folder afresh, so comparing the
 * two shows whether memory and disk agree. Made-up circuits supply the points, and failed writes
 * are provoked by putting a plain file in the folder's place or by limiting the size of files. The
 * first test covers the JSON form of a record alone.
 */
#include "track/library.h"

#include <functional>
#include <thread>

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/file_size_limit.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "track/pack/circuit.h"
#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using namespace testing;

std::vector<std::string> ids_of(const TrackLibrary& library) {
  std::vector<std::string> ids;
  for (const TrackRecord& record : library.tracks) {
    ids.push_back(record.id);
  }
  return ids;
}

std::shared_ptr<const LoadedPack> oval_pack() {
  return std::make_shared<LoadedPack>(build_loaded_pack(pack_of({pack_track_of("oval", oval())})));
}

TEST(TrackRecord, FillsInDefaultsAndLeavesOutWhatIsEmpty) {
  const TrackRecord record = must(parse_track_record(R"({
    "schemaVersion": 1, "id": "a", "name": "A", "created": -3, "sampleCount": 7, "lengthM": 100,
    "fingerprint": {"lengthM": 100, "widthM": 4, "heightM": 2, "start": [1, 2]},
    "points": [[1, 2.5]], "catalogId": null, "fromTheFuture": true})"));
  // The absent layout, sectors and source come back with defaults, the null catalog id disappears,
  // the unknown field is ignored, and whole numbers in real-valued fields are written with .0.
  EXPECT_EQ(json::write(record),
            R"({"schemaVersion":1,"id":"a","name":"A","layout":"","created":-3,"sampleCount":7,)"
            R"("lengthM":100.0,"fingerprint":{"lengthM":100.0,"widthM":4.0,"heightM":2.0,)"
            R"("start":[1.0,2.0]},"points":[[1.0,2.5]],"sectors":[],"source":"telemetry"})");
}

class Library : public ::testing::Test {
 protected:
  // Has no unsaved tracks, so it sees only what reached the disk.
  TrackLibrary reloaded() const { return load_library(folder / "tracks"); }

  // Must stay above `library`, whose initialiser already reads the folder.
  corvane::testing::TempFolder folder;
  TrackLibrary library = reloaded();
};

TEST_F(Library, LoadsTheGoodFilesOldestFirst) {
  TrackRecord older = record_of("z", oval());
  older.created = -3;
  save_library_track(library, record_of("a", oval()));
  save_library_track(library, older);

  const std::string valid = serialize_track_record(record_of("skipped", oval()));
  // Each entry fails for a reason of its own. The huge one is a valid track padded with blanks to
  // beyond the limit, and the last three are valid too but lack the exact extension; .json alone
  // counts as a name without one.
  const std::pair<const char*, std::string> others[] = {
      {"cut.json", valid.substr(0, 900)},
      {"short.json", serialize_track_record(record_of("short", {{0, 0}, {5, 5}}))},
      {"huge.json", valid + std::string(max_track_file_bytes, ' ')},
      {"b.JSON", valid},
      {".json", valid},
      {"c.json.tmp", valid},
  };
  for (const auto& [name, text] : others) {
    must(write_file(*library.folder / name, text));
  }
  must(create_folder(*library.folder / "d.json"));

  EXPECT_THAT(ids_of(reloaded()), ElementsAre("z", "a"));
  EXPECT_EQ(reloaded().tracks.front(), older);
}

TEST_F(Library, RefusesABadImport) {
  const auto with = [](const std::function<void(TrackRecord&)>& change) {
    TrackRecord record = record_of("a", oval());
    change(record);
    return serialize_track_record(record);
  };
  // Ten points are enough to pass the count, nine are not. The last two cases still state the
  // oval's length, so they fail only on the length worked out from the points.
  const std::pair<std::string, const char*> cases[] = {
      {"{}", "invalid track file: missing field `schemaVersion`"},
      {with([](auto& r) { r.points[3].x = no_value; }), "invalid track file: "},
      {std::string(max_track_file_bytes + 1, ' '), "track file is too large"},
      {with([](auto& r) { r.schema_version = 2; }), "unsupported track schema 2"},
      {with([](auto& r) { r.points.resize(9); }), "track has too few points"},
      {with([](auto& r) { r.points.resize(50'001); }), "track file is too large"},
      {with([](auto& r) { r.sectors = {1.0}; }), "sector boundaries must be between 0 and 1"},
      {with([](auto& r) { r.sectors.assign(33, 0.5); }), "track file is too large"},
      {with([](auto& r) { r.surface.assign(2'700'001, 'A'); }), "track file is too large"},
      {with([](auto& r) { r.length_m = 0; }), "invalid track length"},
      {with([](auto& r) { r.points.assign(10, Point{}); }), "invalid track length"},
      {with([](auto& r) { r.points[3].x = 1e300; }), "invalid track length"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_THAT(error_of(import_track_file(library, text, "new")), StartsWith(error));
  }
  EXPECT_TRUE(library.tracks.empty());
  EXPECT_TRUE(list_folder(*library.folder).empty());
}

TEST_F(Library, AnImportIsMadeOurOwn) {
  TrackRecord foreign = record_of("../theirs", oval());
  // These are 81 characters in 83 bytes, and the cut to 80 must drop one whole é.
  foreign.name = std::string(79, 'x') + "éé";
  foreign.length_m = 1;
  foreign.catalog_id = "elsewhere";
  library.pack = oval_pack();

  const TrackRecord imported =
      must(import_track_file(library, serialize_track_record(foreign), "new"));
  EXPECT_EQ(imported.id, "new");
  EXPECT_EQ(imported.name, std::string(79, 'x') + "é");
  EXPECT_NEAR(imported.length_m, 911, 1);
  EXPECT_EQ(imported.catalog_id, "oval");
  EXPECT_THAT(reloaded().tracks, ElementsAre(imported));
}

// The file that the page writes from its track list when the program cannot give its own.
struct PageTrackFile {
  // There is no fingerprint among these members, so an import has to manage without one.
  uint32_t schema_version = track_schema_version;
  std::string id;
  std::string name;
  std::string layout;
  int64_t created = 0;
  uint64_t sample_count = 0;
  double length_m = 0;
  std::vector<Point> points;
  std::vector<double> sectors;
  std::string source{default_track_source};
};
JSON_RECORD(PageTrackFile, (schema_version, id, name, layout, created, sample_count, length_m,
                            points, sectors, source))

TEST_F(Library, AnImportTakesTheShapeOfItsPointsWhateverTheFileSays) {
  const TrackRecord learned = record_of("a", oval());
  const PageTrackFile page{.id = "a",
                           .name = "Oval",
                           .created = 5,
                           .sample_count = 7,
                           .length_m = learned.length_m,
                           .points = learned.points,
                           .sectors = {0.5}};
  TrackRecord lying = learned;
  // A well-formed fingerprint that does not fit the points: it passes the reading and must be
  // replaced.
  lying.fingerprint = {1, 2, 3, {4, 5}};
  const std::string files[] = {json::write(page, json::Writer::Layout::indented),
                               serialize_track_record(lying)};
  for (const std::string& text : files) {
    const TrackRecord imported = must(import_track_file(library, text, "new"));
    EXPECT_EQ(imported.fingerprint, learned.fingerprint);
    // Guards the comparison above against two empty fingerprints, which would be equal as well.
    EXPECT_GT(imported.fingerprint.length_m, 0);
  }
}

TEST_F(Library, AFailedWriteFailsAnImportButKeepsALearnedTrack) {
  must(remove_folder(*library.folder));
  // A plain file in the folder's place makes every write below it fail.
  must(write_file(*library.folder, "in the way"));
  EXPECT_FALSE(import_track_file(library, serialize_track_record(record_of("a", oval())), "new"));
  save_library_track(library, record_of("learned", oval()));
  EXPECT_THAT(ids_of(library), ElementsAre("learned"));
}

// What a full disk refuses waits in its latest version, and the library reads it so when it is
// loaded again, until the disk has room. A track deleted meanwhile stays deleted, and a refused
// import leaves nothing behind.
TEST_F(Library, ATrackThatCannotBeWrittenWaitsForRoomInItsLatestVersion) {
  library = load_library(*library.folder, std::make_shared<UnsavedTracks>());
  {
    // Lasts to the end of this block; until then no file can take a single byte.
    const corvane::testing::FileSizeLimit full(0);
    save_library_track(library, record_of("a", oval()));
    rename_library_track(library, "a", "Home", "");
    save_library_track(library, record_of("b", lopsided_loop()));
    delete_library_track(library, "b");
    EXPECT_FALSE(import_track_file(library, serialize_track_record(record_of("c", oval())), "c"));
  }
  EXPECT_TRUE(list_folder(*library.folder).empty());
  // The folder is still empty, so these records can only come from the waiting texts.
  EXPECT_EQ(load_library(*library.folder, library.unsaved).tracks, library.tracks);

  library.unsaved->write_again();
  EXPECT_EQ(library.unsaved->count(), 0U);
  // Loaded without `unsaved`, so the files themselves must now hold the latest version.
  EXPECT_EQ(reloaded().tracks, library.tracks);
  EXPECT_EQ(reloaded().tracks.at(0).name, "Home");
}

TEST_F(Library, AttachingAPackNamesOnlyUnnamedTracks) {
  for (const char* id : {"mine", "unnamed"}) {
    save_library_track(library, record_of(id, oval()));
  }
  // Naming it before the pack arrives is what sets it apart from the other track on the same oval.
  rename_library_track(library, "mine", "  My Oval ", "");
  library = attach_pack_to_library(library, oval_pack());

  const TrackLibrary stored = reloaded();
  EXPECT_EQ(stored.tracks, library.tracks);
  EXPECT_EQ(stored.tracks[0].name, "My Oval");
  EXPECT_EQ(stored.tracks[0].catalog_id, "oval");
  EXPECT_EQ(stored.tracks[1].name, "Circuit oval");
  EXPECT_EQ(stored.tracks[1].layout, "Full Course");
  EXPECT_FALSE(link_track_to_pack(library, stored.tracks[1]));
}

TEST_F(Library, StoresOnlySectorsThatLoadAgain) {
  save_library_track(library, record_of("a", oval()));
  // 1.0 and no_value do not lie inside the lap, and 0.25004 is only 0.00004 past 0.25, less than
  // the 0.0001 that two boundaries must be apart.
  EXPECT_TRUE(set_library_sectors(library, "a", {{0.5, 0.25, 1.0, 0.25004, no_value, 0.7}}));

  std::vector<double> too_many;
  for (int i = 1; i <= 33; ++i) {
    // Runs from 0.025 to 0.825 in steps of 0.025, so all 33 lie inside the lap and survive the
    // cleaning.
    too_many.push_back(i / 40.0);
  }
  EXPECT_FALSE(set_library_sectors(library, "a", too_many));
  EXPECT_THAT(reloaded().tracks.at(0).sectors, ElementsAre(0.25, 0.5, 0.7));
  EXPECT_EQ(reloaded().tracks, library.tracks);
}

TEST_F(Library, CopiesAndDeletesInsideItsFolder) {
  save_library_track(library, record_of("../a", oval()));
  EXPECT_EQ(duplicate_library_track(library, "../a", "b")->name, "Unknown Track (copy)");
  EXPECT_TRUE(is_file(*library.folder / "a.json"));
  // The id is passed as a view into the very record being deleted, so the function must take its
  // own copy before erasing.
  EXPECT_TRUE(delete_library_track(library, library.tracks.front().id));
  EXPECT_FALSE(delete_library_track(library, "../a"));
  EXPECT_THAT(ids_of(reloaded()), ElementsAre("b"));
}

// Both threads write a.json and read it back after each write. A half-written or mixed file would
// be skipped as invalid and leave no track, which the count of 1 rules out.
TEST_F(Library, WritersOfOneTrackNeverLeaveAMixedFile) {
  const auto keep_writing = [&](const TrackRecord& record) {
    for (int i = 0; i < 10; ++i) {
      EXPECT_TRUE(write_track_file(library, record));
      EXPECT_EQ(reloaded().tracks.size(), 1U);
    }
  };
  // Joins when the test body ends, before the fixture's library and folder go.
  const std::jthread other(keep_writing, record_of("a", lopsided_loop()));
  keep_writing(record_of("a", oval()));
}

TEST_F(Library, MatchesALapByLengthShapeAndHint) {
  // The second record fits the oval exactly and the first lies 8 m beside it. Under the hint spa
  // the one tied to monza is left out, while the other remains. The two longer ovals enclose the
  // limit, which lies between 3.5 and 4.4 %.
  library.tracks = {record_of("beside", shifted(oval(), {0, 8})), record_of("tied", oval())};
  library.tracks[1].game_track = "monza";
  const struct {
    const char* name;
    std::vector<Point> lap;
    std::optional<std::string_view> hint;
    std::string found;
  } cases[] = {
      {"the closer one", oval(), std::nullopt, "tied"},
      {"either direction", backwards(oval()), "monza", "tied"},
      {"another circuit's hint", oval(), "spa", "beside"},
      {"3.5 % longer", oval(316), "spa", "beside"},
      {"4.4 % longer", oval(320), std::nullopt, ""},
      {"elsewhere", shifted(oval(), {0, 40}), std::nullopt, ""},
      {"no lap", {}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const TrackRecord* match = best_library_match(library, line_from_points(c.lap), c.hint);
    EXPECT_EQ(match != nullptr ? match->id : "", c.found) << c.name;
  }
}

}  // namespace
}  // namespace corvane::track
