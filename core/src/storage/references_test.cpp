/*
 * Tests saved references through the public functions, on sessions that hold one clean lap with
 * samples. The first test follows a reference through saving, saving again, renaming, filtering
 * and deletion. The second collects the reasons for refusing one, by damaging stored rows with SQL
 * and comparing the exact error text.
 */
#include "storage/references.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

class ReferencesTest : public StoreTest {
 protected:
  // The samples matter: without them save_reference refuses the lap.
  void add_sampled_session(std::string_view id, const games::SessionContext& context) {
    add_session(id, 1, context);
    add_lap(id, clean_lap(1, 90000), {steady_samples(30)});
  }

  std::vector<std::string> names(const ReferenceFilter& filter) {
    std::vector<std::string> names;
    for (const SavedReference& reference : must(list_saved_references(store, filter))) {
      names.push_back(reference.name);
    }
    return names;
  }
};

TEST_F(ReferencesTest, ALapHasOneReferenceThatCanBeRenamedFoundAndDeleted) {
  add_sampled_session("monza", monza_race());
  add_sampled_session("spa", games::context_keys(games::GameId::acc, 0, "BMW", "Spa"));
  const std::string id = must(save_reference(store, "monza", "lap1", "First")).id;
  // A fixed old time shows that saving again keeps created_ms, since a fresh one would be the
  // current time. It also makes "Wet" the newer reference in the lists below.
  run("UPDATE saved_reference_laps SET created_ms = 5");
  const SavedReference again = must(save_reference(store, "monza", "lap1", "\tPole "));
  EXPECT_EQ(std::tie(again.id, again.name, again.created_ms), std::tuple(id, "Pole", 5));
  must(save_reference(store, "spa", "lap1", "Wet"));

  EXPECT_EQ(must(rename_saved_reference(store, id, "Best")).time_ms, 90000);
  EXPECT_THAT(names({}), ElementsAre("Wet", "Best"));
  // Both sessions belong to acc, so the track key is what singles out "Best".
  EXPECT_THAT(names({.game_id = games::GameId::acc, .track_key = "acc:track:monza"}),
              ElementsAre("Best"));
  must(delete_saved_reference(store, id));
  EXPECT_THAT(names({}), ElementsAre("Wet"));
  must(delete_saved_reference(store, id));
  EXPECT_EQ(error_of(rename_saved_reference(store, id, "Gone")), "saved reference not found");
}

TEST_F(ReferencesTest, RefusesBadNamesAndLapsThatCannotServe) {
  // Session "s" does not exist yet, so getting the name error also shows that the name is checked
  // before the lap. The last name is one character over the limit.
  for (const std::string& name : {std::string(" "), std::string("a\tb"), std::string(121, 'x')}) {
    EXPECT_EQ(error_of(save_reference(store, "s", "lap1", name)),
              "reference name must be 1 to 120 characters without control characters");
  }
  for (const auto& [damage, expected] : std::vector<std::pair<const char*, std::string>>{
           {"DELETE FROM stored_laps", "stored lap not found"},
           {"UPDATE sessions SET context = json_set(context, '$.carKey', 'acc:car: Unknown CAR')",
            "session context is incomplete"},
           {"UPDATE sessions SET context = json_set(context, '$.trackKey', 'f1:track:monza')",
            "session context is incomplete"},
           {"UPDATE stored_laps SET data = json_set(data, '$.invalidReason', 'drift')",
            "lap is not an official valid lap"},
           {"UPDATE stored_laps SET samples = NULL", "lap samples are missing or corrupt"},
           {"UPDATE stored_laps SET samples = x'0102'", "lap samples are missing or corrupt"},
       }) {
    // Storing the session and lap again has to undo the previous damage. Otherwise the car key
    // spoiled in the second case would keep producing the context error and hide the later ones.
    add_sampled_session("s", monza_race());
    run(damage);
    EXPECT_EQ(error_of(save_reference(store, "s", "lap1", "Best")), expected) << damage;
  }
}

}  // namespace
}  // namespace corvane::storage
