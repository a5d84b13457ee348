/*
 * Edits stored sessions through `update_session_meta` and checks both the session it returns and
 * what a new read from the store gives. The cases cover cleaned texts, context keys rebuilt one by
 * one, and refusals that must leave the row as it was.
 */
#include "storage/session_edit.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

using SessionEditTest = StoreTest;

TEST_F(SessionEditTest, CleansTextsAndLeavesTheContextAlone) {
  must(upsert_session(store, "live", {0, "BMW", "ACC", "Spa"}));
  // Tab, carriage return and U+0085 go, while the line feed stays. The notes keep their outer
  // spaces, but the title loses its leading one and ends after 118 of the 200 x's.
  must(update_session_meta(
      store, "live",
      {.title = "\t é" + std::string(200, 'x'), .notes = " one\r\ntwo\u0085 ", .favorite = true}));

  const StoredSession session = must(require_session(store, "live"));
  EXPECT_EQ(session.title, "é" + std::string(118, 'x'));
  EXPECT_EQ(session.notes, " one\ntwo ");
  EXPECT_TRUE(session.favorite);
  EXPECT_EQ(session.context.context_origin, "legacy");
}

TEST_F(SessionEditTest, RebuildsOnlyTheKeysThatAnEditTouches) {
  add_session("donor");
  auto gt7 = games::context_keys(games::GameId::gt7, 3311, "Supra", "", "suzuka");
  gt7.session_type = games::SessionType::practice;

  // The expected text lists car key, track key and session type, with "-" for a missing key.
  // Moving to f1 rebuilds both keys from the row's names, Ferrari 296 and Monza, not from the old
  // keys.
  const std::vector<std::pair<SessionPatch, std::string>> cases{
      {{.track_name = "Monza "}, "gt7:car:3311 gt7:track:manual:monza practice"},
      {{.track_name = "Unknown Track"}, "gt7:car:3311 - practice"},
      {{.car_name = "RX-7"}, "gt7:car:rx-7 gt7:track:suzuka practice"},
      {{.game_id = games::GameId::f1}, "f1:car:ferrari 296 f1:track:monza practice"},
      {{.session_type = games::SessionType::race}, "gt7:car:3311 gt7:track:suzuka race"},
      {{.context_session_id = "donor", .car_name = "Ignored"},
       "acc:car:ferrari 296 acc:track:monza practice"},
  };
  for (const auto& [patch, expected] : cases) {
    // Doubles as the session's id, so the expected texts must differ from each other.
    const std::string& id = expected;
    add_session(id, 1, gt7);
    const auto context = must(update_session_meta(store, id, patch)).context;
    EXPECT_EQ(fmt::format("{} {} {}", context.car_key.value_or("-"),
                          context.track_key.value_or("-"), json::name_of(context.session_type)),
              expected);
    EXPECT_EQ(context.context_origin, "manual");
    EXPECT_EQ(must(require_session(store, id)).context, context);
  }
}

TEST_F(SessionEditTest, ARefusedEditStoresNoneOfItself) {
  must(ensure_session_row(store, "open"));
  add_session("blank", 1, {});

  const std::vector<std::tuple<std::string, SessionPatch, std::string>> cases{
      {"missing", {}, "session not found"},
      {"open", {.car_name = "BMW"}, "end the live session before changing its context"},
      {"blank", {.car_name = "BMW"}, "choose a game before associating a car or track"},
      {"blank", {.context_session_id = "missing"}, "reference session not found"},
      {"blank", {.context_session_id = "open"}, "reference context is unknown"},
  };
  for (auto [id, patch, expected] : cases) {
    // Gives even the empty patch something to store, so a partly applied edit would show in the
    // titles.
    patch.title = "Edited";
    EXPECT_EQ(error_of(update_session_meta(store, id, patch)), expected);
  }
  EXPECT_THAT(texts("SELECT title FROM sessions"), ElementsAre("", ""));
}

}  // namespace
}  // namespace corvane::storage
