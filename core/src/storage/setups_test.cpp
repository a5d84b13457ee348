/*
 * Runs the setup library, the setups that sessions declare and the comparison of two sessions
 * against a store that starts with one session, "s". Setups are saved from a draft that names a
 * session, which supplies the track, and are then assigned to sessions by id. The comparison tests
 * build on that with runs, which are sessions that have a declared setup and numbered laps. Stored
 * rows are also changed by plain SQL, to reach states that the functions themselves refuse to
 * create.
 */
#include <gmock/gmock.h>

#include "storage/setup_comparison.h"
#include "storage/setup_library.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

class SetupsTest : public StoreTest {
 protected:
  SetupsTest() { add_session("s"); }

  // The id serves as session id, as the session a setup is saved from and as setup name, so a test
  // can tell runs apart by any of them. Laps are numbered from 1.
  void add_run(const std::string& id, const std::vector<SetupParameter>& parameters,
               const std::vector<double>& lap_times) {
    add_session(id);
    const SavedSetup setup = must(setups::add_setup(store, {id, id, "", true, parameters}));
    must(setups::assign_session_setup(store, id, setup.id));
    int32_t number = 0;
    for (const double time_ms : lap_times) {
      add_lap(id, clean_lap(++number, time_ms));
    }
  }

  SetupDraft draft{
      "s", " Wet ", " notes\n", true, {{"Toe", 1}, {"camber ", -3, " ° "}, {"Brake bias", 56}}};
};

// Names and units lose their outer spaces while notes keep theirs, and parameters are sorted
// without regard to case: by bytes alone, "Toe" would come before "camber".
TEST_F(SetupsTest, StoresATidiedSetupThatKeepsItsPlaceWhenEdited) {
  SavedSetup wet = must(setups::add_setup(store, draft));
  EXPECT_EQ(wet.name, "Wet");
  EXPECT_EQ(wet.notes, " notes\n");
  EXPECT_EQ(wet.track_name, "Monza");
  EXPECT_THAT(wet.parameters,
              ElementsAre(SetupParameter{"Brake bias", 56}, SetupParameter{"camber", -3, "°"},
                          SetupParameter{"Toe", 1}));

  // The list runs from newest to oldest. Editing the older setup must not move it to the front,
  // and as whole records are compared, nothing but its name may change.
  const SavedSetup newer = must(setups::add_setup(store, draft));
  must(setups::update_setup(store, {wet.id, "Damp ", wet.notes}));
  wet.name = "Damp";
  EXPECT_THAT(must(setups::list_setups(store)), ElementsAre(newer, wet));
  EXPECT_EQ(error_of(setups::update_setup(store, {wet.id, "", ""})), "invalid saved setup");
  // Once trimmed, and with case ignored, this repeats "camber ", so the whole draft is refused.
  draft.parameters.push_back({" Camber"});
  EXPECT_EQ(error_of(setups::add_setup(store, draft)), "invalid saved setup");
  EXPECT_EQ(error_of(setups::update_setup(store, {"missing", "a", ""})), no_rows);
}

// Each change spoils a fresh copy of a valid setup, so every refusal has a single cause. The same
// setup inside a session's record is refused too, under that record's own message.
TEST_F(SetupsTest, RefusesSetupsThatBreakARule) {
  const SavedSetup valid = must(setups::add_setup(store, draft));
  for (const auto spoil : std::initializer_list<void (*)(SavedSetup&)>{
           [](SavedSetup& setup) { setup.name = "a\tb"; },
           [](SavedSetup& setup) { setup.notes.assign(2001, 'x'); },
           [](SavedSetup& setup) { setup.car_key = "f1:car:ferrari"; },
           [](SavedSetup& setup) { setup.track_key = ""; },
           [](SavedSetup& setup) { setup.parameters.clear(); },
           [](SavedSetup& setup) { setup.parameters.push_back({" Camber"}); },
           [](SavedSetup& setup) { setup.parameters[0].value = -1.0000001e9; },
           [](SavedSetup& setup) { setup.parameters[0].unit.assign(21, 'x'); },
       }) {
    SavedSetup setup = valid;
    spoil(setup);
    EXPECT_EQ(error_of(SavedSetup::parse_stored(json::write(setup))), "invalid saved setup");
    EXPECT_EQ(error_of(SessionSetup::parse_stored(json::write(SessionSetup{setup}))),
              "invalid session setup");
  }
  // One byte over 64 KiB. Spaces alone are not JSON either, so this message shows that the size is
  // checked before the text is parsed.
  EXPECT_EQ(error_of(SavedSetup::parse_stored(std::string(65'537, ' '))),
            "setup data is too large");
  EXPECT_EQ(error_of(SavedSetup::parse_stored("{\n\"id\": 1}")),
            "invalid type: integer `1`, expected a string at line 2 column 7");
  // Changes the id column but not the id within the stored JSON, and reading the row compares the
  // two.
  run("UPDATE setup_library SET id = 'another'");
  EXPECT_EQ(error_of(setups::list_setups(store)), "setup identity mismatch");
}

// The changes add up, since the store is not reset between them, so each error must win over the
// earlier ones. A full library is reported although the layout is still unknown, and an unfit
// session is reported although both still hold.
TEST_F(SetupsTest, NeedsAnOwnSessionAKnownLayoutAndRoom) {
  for (const auto& [change, expected] : std::vector<std::pair<const char*, std::string>>{
           {"UPDATE sessions SET context = json_remove(context, '$.trackKey')",
            "layout is unknown"},
           {"WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO setup_library SELECT i, '' FROM n",
            "setup library limit reached (500)"},
           {"UPDATE sessions SET driver = 'Ana'",
            "a saved setup requires an own live session with a known car"},
       }) {
    run(change);
    EXPECT_EQ(error_of(setups::add_setup(store, draft)), expected);
  }
}

TEST_F(SetupsTest, ASessionKeepsItsOwnCopyOfASetupThatFits) {
  add_session("spa", 1, games::context_keys(games::GameId::acc, 0, "Ferrari 296", "Spa"));
  const SavedSetup for_monza = must(setups::add_setup(store, draft));
  draft.track_specific = false;
  const SavedSetup for_anywhere = must(setups::add_setup(store, draft));

  // Saved from a Monza session but not tied to its track, this setup may go to Spa. The
  // track-specific one may not, and its refusal leaves the earlier assignment in place, as the
  // check after the deletion shows.
  must(setups::assign_session_setup(store, "spa", for_anywhere.id));
  EXPECT_EQ(error_of(setups::assign_session_setup(store, "spa", for_monza.id)),
            "setup game, car or layout is incompatible");
  must(setups::delete_setup(store, for_anywhere.id));
  EXPECT_EQ(error_of(setups::delete_setup(store, for_anywhere.id)), "setup not found");
  EXPECT_EQ(must(setups::session_setup(store, "spa")).value().setup, for_anywhere);

  must(setups::assign_session_setup(store, "spa", std::nullopt));
  EXPECT_FALSE(must(setups::session_setup(store, "spa")));
}

// The lap of 0 is left out. The other four of "a" give a best of 100, a mean of 416 / 4 = 104, a
// median of (102 + 104) / 2 = 103 and a deviation of sqrt((36 + 16 + 0 + 4) / 4) = sqrt(14).
// Deltas are "b" minus "a", so 99 - 104 = -5 for the mean.
TEST_F(SetupsTest, ComparesPaceAndParameters) {
  add_run("a", {{"wing", 3}, {"Toe", 1, "mm"}, {"Bias", 56}, {"Old", 1}}, {110, 100, 104, 102, 0});
  add_run("b", {{"Wing", 5}, {"Toe", 1, "°"}, {"bias", 56}}, {99, 99, 99});
  add_run("short", {{"Wing", 5}}, {98, 99});

  const SetupComparison result = must(setup_comparison::compare(store, {"a", "b", true}));
  EXPECT_EQ(json::write(result.a.pace), json::write(SetupPace{100, 104, 103, std::sqrt(14)}));
  EXPECT_EQ(json::write(result.delta), json::write(SetupPace{-1, -5, -4, -std::sqrt(14)}));
  std::vector<std::string> differences;
  for (const ParameterDifference& difference : result.differences) {
    differences.push_back(difference.key + " " + json::write(difference.delta));
  }
  // Names match without regard to case, so the equal "Bias" drops out and "Wing" gives 5 - 3 = 2.
  // There is no delta for "Old", which one side lacks, nor for "Toe", whose units differ.
  EXPECT_THAT(differences, ElementsAre("Old null", "Toe null", "Wing 2.0"));

  // Two laps are too few for a pace delta, where the three of "b" were enough.
  EXPECT_EQ(json::write(must(setup_comparison::compare(store, {"a", "short", true})).delta),
            json::write(SetupPace()));
  // Without the third argument, the four timed laps are excluded as well, because their pit state
  // is unknown.
  EXPECT_EQ(json::write(must(setup_comparison::compare(store, {"a", "b"})).a.exclusions),
            R"({"time":1,"unknownPit":4})");
}

TEST_F(SetupsTest, ComparesOnlyLikeWithLike) {
  for (const char* id : {"a", "excluded", "moved", "practice"}) {
    add_run(id, draft.parameters, {});
  }
  // Runs after the setups are assigned, because an assignment checks the layout itself. The last
  // update uses the id 'practice' as the session type.
  run(R"sql(
      UPDATE sessions SET excluded_from_stats = 1 WHERE id = 'excluded';
      UPDATE sessions SET context = json_set(context, '$.trackKey', 'x') WHERE id = 'moved';
      UPDATE sessions SET context = json_set(context, '$.sessionType', id) WHERE id = 'practice')sql");

  for (const auto& [other, expected] : std::vector<std::pair<std::string, std::string>>{
           {"a", "choose two distinct saved sessions"},
           {"s", "session has no declared setup"},
           {"excluded", "comparison requires own live sessions"},
           {"moved", "declared setup no longer matches session context"},
           {"practice", "sessions must have the same game, car, layout and session type"},
       }) {
    EXPECT_THAT(error_of(setup_comparison::compare(store, {"a", other})),
                ::testing::StartsWith(expected));
  }
  // Only sessions that could take part are offered, newest first: "s", "excluded" and "moved" are
  // missing.
  std::vector<std::string> candidates;
  for (const auto& session : must(setup_comparison::sessions(store, games::GameId::acc)).sessions) {
    candidates.push_back(session.setup_name);
  }
  EXPECT_THAT(candidates, ElementsAre("practice", "a"));
}

}  // namespace
}  // namespace corvane::storage
