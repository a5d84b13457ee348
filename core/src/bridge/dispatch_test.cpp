/*
 * Sends requests by name through `dispatch` and compares the parsed replies or the exact error
 * texts. Most tests share a fixture with a temporary store: they fill it directly or through
 * earlier requests, then ask about it in the same data folder. Commands for the engine go to a
 * sink that a test can replace, to record them or to play the engine. The tests outside the
 * fixture need something else: a store that cannot be opened, a log file alone, or an engine that
 * drives laps.
 */
#include "bridge/dispatch.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <gmock/gmock.h>

#include "analysis/testing/traces.h"
#include "appdata/layout.h"
#include "base/clock.h"
#include "base/testing/game_data.h"
#include "base/text.h"
#include "engine/testing/rig.h"
#include "logging/log_file.h"
#include "storage/race_history.h"
#include "storage/testing/store_fixture.h"
#include "track/library.h"
#include "track/testing/circuits.h"
#include "track/world/pack.h"

namespace corvane::bridge {
namespace {

using testing::error_of;
using ::testing::HasSubstr;
using testing::must;
using ::testing::StartsWith;

// Whether this folder is in the build's game data decides what the tests expect of the world
// circuits: 25 of them, or none.
constexpr const char* world_circuits = "tracks/world/circuits";

// The names are split at spaces, so each piece of the literal ends in one; without it, the last
// name of a line would fuse with the first of the next. The list is kept by hand: a method left
// out is not tried with hostile parameters, and a name that `dispatch` does not know fails the
// test.
constexpr std::string_view method_names =
    "log games registry app_info storage_info diagnostic_log local_addresses load_document "
    "save_document load_app_settings save_app_settings version_save version_list version_load "
    "version_delete reset_app_data training_goals training_goal_create training_goal_update "
    "training_goal_delete training_goal_source engine_command track_json track_map "
    "track_pack_info track_pack_needs track_pack_refresh track_world_info track_world_refresh "
    "track_catalog list_sessions query_sessions session_catalog session_metadata "
    "update_session_metadata delete_session apply_retention export_session "
    "export_online_session import_session copy_session session_stints session_race_history "
    "setup_save setup_update setup_delete setup_assign setup_library setup_compare "
    "setup_comparison_sessions session_setup ranking_set_local_consent "
    "ranking_reconcile_local_consent ranking_ack ranking_ack_many ranking_pending "
    "ranking_pause_all ranking_revocation_pending ranking_ack_revocation "
    "ranking_revocation_generation session_progress corner_progress list_laps lap_trace "
    "lap_samples compare_laps multilap_laps multilap_channels multilap_compare lap_analyses "
    "session_report reference_laps save_reference_lap rename_reference_lap delete_reference_lap "
    "export_laps ";

// Adds requests to the store fixture. The store that a test fills through `add_session` and the
// like lies in the folder that `dispatch` is given, so a request sees those rows at once.
class Bridge : public testing::StoreTest {
 protected:
  // Keeps the outcome whole, so that a test can tell a method that passed from one that answered
  // with an error. The lambda looks up `sink` when a command arrives, not when the request is
  // made, so a test may assign another at any point before.
  MethodOutcome outcome(std::string_view method, std::string_view params) {
    return dispatch(method, must(json::parse(params)), folder.path(),
                    [this](engine::Command command) { sink(std::move(command)); });
  }

  // Unwraps three layers: the outcome, which must not be a pass, the reply, which must not be an
  // error, and its text, which must parse as JSON. A test that expects an error uses `refusal`
  // instead.
  json::Value ask(std::string_view method, std::string_view params = "{}") {
    return must(json::parse(must(outcome(method, params).value()).text));
  }

  // The parameters as names and values.
  template <typename First, typename... Rest>
  json::Value ask(std::string_view method, std::string_view name, const First& value,
                  const Rest&... rest) {
    // Names and values alternate, so a call has an odd number of arguments with the method's name:
    // `ask("track_catalog", "game", "f1")` sends {"game":"f1"}. With two arguments the other
    // overload is taken, and the second is the JSON text itself.
    return ask(method, json::object(name, value, rest...).text);
  }

  // For methods that exist: a pass has no value to take the error from.
  std::string refusal(std::string_view method, std::string_view params) {
    return error_of(outcome(method, params).value());
  }

  // The value must be an array, since the pointer is used unchecked. Where a reply may be null,
  // test that first.
  static size_t length(const json::Value& array) { return array.as_array()->size(); }

  // Drops every command by default, and with it any channel the command carries for an answer.
  CommandSink sink = [](const engine::Command&) {};
};

TEST_F(Bridge, EveryMethodAnswersWhateverItsParameters) {
  add_session("s");
  add_analysed_lap("s", 1, analysis::testing::drive_lap(900, {300}));
  // The first four are JSON that is valid but not an object, or an object without members. Six
  // more follow, one for each odd value, so each method is tried with ten.
  std::vector<std::string> hostile{"null", "[]", "\"s\"", "{}"};
  // Among the values are the largest unsigned 64-bit integer, which no signed type holds, and a
  // number close to the limit of a double. Each value is given to all the names below at once, so
  // a method meets it in whichever of them it reads.
  for (const char* value : {"null", "-1", "18446744073709551615", "1e308", "\"s\"", "[[],{}]"}) {
    json::Value params;
    for (const std::string_view name : split_words(
             "id lap lapId timeMs limit json game path index signatures bundles files pairs "
             "built patch filter driverId generation cmd name setupId level message")) {
      params.set(name, must(json::parse(value)));
    }
    // The session is real, so a method that looks it up first gets past that step and on to the
    // odd values.
    params.set("sessionId", "s");
    hostile.push_back(json::write(params));
  }
  // One store serves the whole loop. `reset_app_data` is among the names, but the default sink
  // drops its command, so it is refused and deletes nothing.
  for (const std::string_view method : split_words(method_names)) {
    for (const std::string& params : hostile) {
      // A method must answer, with JSON that validates or with an error that has a text. Which of
      // the two it chooses is left open here.
      const MethodOutcome answer = outcome(method, params);
      ASSERT_TRUE(answer) << method;
      EXPECT_TRUE(*answer ? json::validate((*answer)->text).has_value() : !answer->error().empty())
          << method << params;
    }
  }
  // Names match byte for byte: another case, a trailing space or no name at all makes `dispatch`
  // pass instead of answering.
  for (const char* near_miss : {"List_sessions", "list_sessions ", ""}) {
    EXPECT_FALSE(outcome(near_miss, "{}"));
  }
  // Only an overlay page may name it, and hears from its row alone that it is unavailable.
  EXPECT_FALSE(outcome("channels", "{}"));
}

TEST_F(Bridge, BadParametersAreNamed) {
  const std::string event_limit = "limit must be an integer between 1 and 500";
  // Each row holds a method, its parameters and the whole error text. The store is empty, so "s"
  // names no session, and a row that expects a parameter's error also shows that it is found
  // before the session is missed. With a blank session ID and a limit of 0, the ID is named, as it
  // is read first. A limit of 20.0 is refused although its value is whole. The file for
  // `copy_session` is 67,108,865 spaces, one byte more than 64 MiB.
  const std::array<std::string, 3> cases[] = {
      {"engine_command", R"({"cmd":{"type":"connectGame","game":"f1","port":20777.0}})",
       "invalid command: invalid type: floating point `20777.0`, expected u16"},
      {"engine_command", "{}",
       "invalid command: invalid type: null, expected internally tagged enum Command"},
      {"session_race_history", R"({"sessionId":"  ","limit":0})", "missing sessionId"},
      {"session_race_history", R"({"sessionId":"s","limit":20.0})", event_limit},
      {"session_race_history", R"({"sessionId":"s","limit":501})", event_limit},
      {"setup_assign", R"({"setupId":""})", "invalid setup ID"},
      {"setup_assign", R"({"setupId":4})", "invalid setup ID"},
      {"setup_comparison_sessions", "{}", "game is required"},
      {"ranking_set_local_consent", R"({"driverId":12.0})", "missing or invalid driverId"},
      {"ranking_set_local_consent", R"({"driverId":1,"generation":1})", "missing enabled"},
      {"ranking_pending", R"({"driverId":1,"generation":1,"limit":51})",
       "limit must be between 1 and 50"},
      {"import_session", "{}", "not a Corvane session file"},
      {"export_laps", "{}", "session not found"},
      {"track_json", "{}", "track not found"},
      {"training_goal_delete", "{}", "goal not found"},
      {"training_goal_source", R"({"id":"g"})", "goal not found"},
      {"training_goal_create", R"({"sessionId":"s","zone":1})", "missing field `exercise`"},
      {"training_goal_create", R"({"sessionId":"s","zone":-1,"exercise":"lockups"})",
       "invalid value: integer `-1`, expected u32"},
      {"training_goal_update", R"({"id":"g","state":"done"})",
       "unknown variant `done`, expected one of `planned`, `practicing`, `completed`"},
      {"setup_save", R"({"sessionId":"s","name":"n","trackSpecific":false,"parameters":[]})",
       "missing field `notes`"},
      {"session_progress", R"({"gameId":"gt7","carKey":"c"})", "missing field `trackKey`"},
      {"multilap_compare", R"({"laps":[],"channels":[],"alignment":"Distance"})",
       "unknown variant `Distance`, expected `distance` or `time`"},
      {"multilap_compare",
       R"({"laps":[["s","a"]],"channels":["vehicle.speed"],"alignment":"time"})",
       "choose 2–4 distinct laps and 1–6 recorded channels"},
      {"compare_laps", R"({"a":{"sessionId":"s"},"b":{"sessionId":"s"},"c":1})",
       "unknown field `c`, expected `a` or `b`"},
      {"compare_laps", R"({"a":{"sessionId":"   ","lapId":"l"},"b":{"sessionId":"s","lapId":"l"}})",
       "invalid lap selection"},
      {"compare_laps", R"({"a":{"sessionId":"s","lap":5},"b":{"sessionId":"s","lapId":"l"}})",
       "invalid lap selection"},
      {"query_sessions", R"({"sort":"best"})", "Query is not read-only"},
      {"query_sessions", R"({"filters":{"origin":"mine"}})", "Query is not read-only"},
      {"update_session_metadata", R"({"sessionId":"s","patch":{"title":"a","title":"b"}})",
       "duplicate field `title`"},
      {"reference_laps", R"({"filter":{"gameId":"F1"}})",
       "unknown variant `F1`, expected one of `gt7`, `f1`, `forza`, `fh`, `ac`, `acc`, `acevo`, "
       "`ams2`, `lmu`, `iracing`"},
      {"save_reference_lap", R"({"sessionId":"s","lapId":"l","name":"   "})", "missing name"},
      {"copy_session", json::object("json", std::string(67'108'865, ' ')).text,
       "the session file is too large"},
      // These records skip what they do not know, so the request goes on to find nothing.
      {"training_goal_update", R"({"id":"g","x":1})", "goal not found"},
      {"setup_update", R"({"id":"x","name":"n","notes":"","x":1})", "Query returned no rows"},
      {"setup_save",
       R"({"sessionId":"s","name":"n","notes":"","trackSpecific":false,"parameters":[],"x":1})",
       "session not found"},
      {"setup_save",
       R"({"sessionId":"s","name":"n","notes":"","trackSpecific":false,)"
       R"("parameters":[{"key":"k","value":1,"unit":"","x":1}]})",
       "session not found"},
      {"setup_compare", R"({"sessionA":"a","sessionB":"b","x":1})", "session not found"},
  };
  // The texts are compared in full, so a change of wording in a reader shows up here, including
  // the order in which it lists the variants it knows.
  for (const auto& [method, params, error] : cases) {
    EXPECT_EQ(refusal(method, params), error) << method;
  }
}

TEST_F(Bridge, WhatIsNotThereIsNoError) {
  // Methods that fetch one thing answer null when it is not there, even when the parameters do not
  // say which one is wanted.
  for (const char* method : {"load_document", "load_app_settings", "version_load", "lap_trace",
                             "lap_samples", "session_metadata", "track_map"}) {
    EXPECT_TRUE(ask(method).is_null()) << method;
  }
  EXPECT_TRUE(ask("track_pack_info", "game", "f1").is_null());
  // Methods that list things answer an empty array instead of null, so the page can go through it
  // without a check. `log` has nothing to return and answers null.
  const std::pair<const char*, const char*> empty[] = {
      {"log", "null"},          {"list_laps", "[]"},      {"lap_analyses", "[]"},
      {"version_list", "[]"},   {"reference_laps", "[]"}, {"setup_library", "[]"},
      {"training_goals", "[]"},
  };
  for (const auto& [method, reply] : empty) {
    EXPECT_EQ(json::write(ask(method)), reply) << method;
  }
  // Only the world circuits that come with the program, which need the game data of the build.
  const size_t builtin = path_exists(testing::game_data(world_circuits)) ? 25 : 0;
  EXPECT_EQ(ask("track_world_info").is_null(), builtin == 0);
  const json::Value catalog = ask("track_catalog", "game", "f1");
  EXPECT_EQ(length(catalog["layouts"]), 0);
  EXPECT_EQ(length(catalog["circuits"]), builtin);
  // A report still comes for a session that is not named or stored, and says in a member that
  // there are too few laps.
  EXPECT_EQ(ask("session_report")["notEnoughLaps"], true);
  EXPECT_TRUE(ask("ranking_revocation_generation", "driverId", 1).is_null());
  EXPECT_EQ(length(ask("session_stints")["stints"]), 0);
}

// Whether each object's members stand in ascending byte order of their names, however deep.
bool sorted_everywhere(const json::Value& value) {
  // An array's own order is free, so its items are judged one by one. A scalar has neither items
  // nor members and passes, as does anything empty.
  if (const json::Array* const items = value.as_array()) {
    return std::ranges::all_of(*items, sorted_everywhere);
  }
  const json::Object* const members = value.as_object();
  // Equal neighbours count as sorted, so a name that occurs twice would not fail here.
  return !members || (std::ranges::is_sorted(*members, {}, &json::Member::name) &&
                      std::ranges::all_of(*members, [](const json::Member& member) {
                        return sorted_everywhere(member.value);
                      }));
}

// Records are written in the order they declare their members, and a method may build its reply
// in any order; the page gets every reply's objects sorted by name.
TEST_F(Bridge, RepliesKeepTheirMembersInTheOrderOfTheirNames) {
  add_session("s");
  add_analysed_lap("s", 1, analysis::testing::drive_lap(900, {300}));
  // Gives the race history an event and a standing, so that its reply has objects nested in arrays
  // to check.
  must(storage::store_race_update(
      store, "s",
      {.events = {{.id = "e", .at_ms = 1}},
       .observation = session::RaceObservation{.standings = {{.position = 1, .name = "A"}}}}));
  const std::pair<const char*, std::string> asked[] = {
      {"list_laps", R"({"sessionId":"s"})"},
      {"session_metadata", R"({"sessionId":"s"})"},
      {"session_race_history", R"({"sessionId":"s"})"},
      {"lap_trace", R"({"sessionId":"s","lap":1})"},
      {"lap_samples", R"({"sessionId":"s","lap":1})"},
      {"app_info", "{}"},
      {"games", "{}"},
  };
  for (const auto& [method, params] : asked) {
    const json::Value reply = ask(method, params);
    // A null would pass the check of the order without showing anything, so each method must have
    // found its data.
    EXPECT_FALSE(reply.is_null()) << method;
    EXPECT_TRUE(sorted_everywhere(reply)) << method << ": " << json::write(reply).substr(0, 300);
  }
}

TEST_F(Bridge, DescribesTheSystem) {
  add_session("s");
  // The counts are exact on purpose: a channel or a game that is added or dropped has to be
  // changed here as well.
  EXPECT_EQ(length(ask("registry")["channels"]), 258);
  EXPECT_EQ(length(ask("multilap_channels")), 72);
  EXPECT_EQ(length(ask("games")["games"]), 10);
  EXPECT_EQ(ask("games")["sharedMemory"], false);
  // The third format in the list, written with its members in the order of their names.
  EXPECT_EQ(json::write(ask("app_info")["protocolSupport"][2]),
            R"({"packet":"~","size":344,"supported":true})");
  EXPECT_EQ(ask("storage_info")["sessions"], 1);
}

// A request can be refused for its parameters and for the store at once: which refusal it gets
// tells whether the method reads that parameter before or after it opens the store.
TEST(BridgeWithoutStore, RefusesInTheOrderOfItsSteps) {
  testing::TempFolder folder;
  // A folder stands where the database file belongs, so every attempt to open the store fails.
  must(create_folder(folder / appdata::database_file));
  // Taken from the storage code itself, so the test does not depend on how that error is worded.
  const std::string unopenable = error_of(storage::open_in_data_dir(folder.path()));
  // A row that expects `unopenable` shows that the store comes first, or that the parameters given
  // were accepted. For {}, `ranking_ack` fails on the store, while `ranking_ack_many` names the
  // driver's ID and so reads it earlier. `query_sessions` does both: a `sort` of 1 is refused as
  // no string before the store is opened, but "best" is a string and gets as far as the store.
  const std::array<std::string, 3> cases[] = {
      {"ranking_reconcile_local_consent", "{}", "missing expectedEnabled"},
      {"ranking_reconcile_local_consent",
       R"({"expectedEnabled":true,"expectedPendingRevocation":false,"enabled":true})", unopenable},
      {"ranking_set_local_consent", R"({"driverId":1,"generation":1})", "missing enabled"},
      {"ranking_pending", R"({"driverId":1,"generation":1,"limit":0})",
       "limit must be between 1 and 50"},
      {"ranking_ack_many", "{}", "missing or invalid driverId"},
      {"ranking_ack", "{}", unopenable},
      {"ranking_ack_revocation", "{}", unopenable},
      {"ranking_revocation_pending", "{}", unopenable},
      {"ranking_revocation_generation", "{}", unopenable},
      {"session_race_history", R"({"sessionId":"s","limit":0})",
       "limit must be an integer between 1 and 500"},
      {"multilap_laps", "{}", "missing sessionId"},
      {"save_reference_lap", R"({"sessionId":"s"})", "missing lapId"},
      {"rename_reference_lap", R"({"id":"r"})", "missing name"},
      {"delete_reference_lap", "{}", unopenable},
      {"setup_assign", R"({"setupId":""})", "invalid setup ID"},
      {"setup_comparison_sessions", "{}", "game is required"},
      {"query_sessions", R"({"sort":"best"})", unopenable},
      {"query_sessions", R"({"sort":1})", "invalid type: integer `1`, expected a string"},
      {"compare_laps", "{}", "missing field `a`"},
      {"training_goal_create", "{}", "missing field `sessionId`"},
      {"training_goal_create", R"({"sessionId":"s","zone":1,"exercise":"lockups"})", unopenable},
      {"export_laps", "{}", unopenable},
      {"session_report", "{}", unopenable},
  };
  for (const auto& [method, params, error] : cases) {
    // The sink is an empty function, and calling one throws. A method here that sent a command
    // would answer with that exception's text and fail the comparison.
    const MethodOutcome answer = dispatch(method, must(json::parse(params)), folder.path(), {});
    EXPECT_EQ(error_of(answer.value()), error) << method << params;
  }
  // The exception to the rule: the figures about the storage still come, with 0 sessions, when the
  // store cannot be opened.
  const MethodOutcome figures = dispatch("storage_info", {}, folder.path(), {});
  EXPECT_EQ(must(json::parse(must(figures.value()).text))["sessions"], 0);
}

TEST(BridgeLog, ThePagesRecordsAreCutAndGivenTheirLevel) {
  const testing::TempFolder folder;
  // The log has to be set up before the first request, as the records are read back from this
  // file.
  const Path log = must(logging::init(folder / appdata::logs_folder));
  // The letter takes two bytes in UTF-8, so the message has 2500 characters in 5000 bytes. This
  // tells a cut by characters from one by bytes, which would keep half as many.
  const std::string message = replace_all(std::string(2500, 'a'), "a", "ã");
  // A level counts only in lower case: "WARN" is not recognised, and its record is written as
  // INFO.
  const std::pair<const char*, std::string> records[] = {
      {"warn", message}, {"WARN", "shouted"}, {"error", "failed"}};
  for (const auto& [level, text] : records) {
    const json::Value params =
        must(json::parse(json::object("level", level, "message", text).text));
    EXPECT_EQ(must(dispatch("log", params, folder.path(), {}).value()).text, "null");
  }
  const std::string written = must(read_file(log));
  // The line break right after the 2000th letter proves the cut, since a longer message would
  // contain the same letters without it.
  EXPECT_THAT(written,
              HasSubstr("WARN  gt7::ui: " + replace_all(std::string(2000, 'a'), "a", "ã") + "\n"));
  EXPECT_THAT(written, HasSubstr("INFO  gt7::ui: shouted\n"));
  EXPECT_THAT(written, HasSubstr("ERROR gt7::ui: failed\n"));
}

TEST_F(Bridge, OnlyThePagesCommandsReachTheSink) {
  std::vector<engine::Command> sent;
  sink = [&](engine::Command command) { sent.push_back(std::move(command)); };
  // A command may also come as an array, its name followed by its values, and not just as an
  // object with a `type`.
  EXPECT_TRUE(ask("engine_command", R"({"cmd":["replaySeek",1000]})").is_null());
  EXPECT_THAT(refusal("engine_command", R"({"cmd":{"type":"shutdown"}})"),
              StartsWith("invalid command: unknown variant"));
  // One command has arrived, so the refused one did not reach the sink. The check has to stop the
  // test, as the next line takes the first element.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(std::get<engine::ReplaySeek>(sent.front()).ms, 1000);
}

TEST_F(Bridge, DocumentsAreKeptPerGameAndWithinTheirLimit) {
  // "F1" in capitals names no game, so the second save falls back to GT7 and replaces "[1]". The
  // third has a game it knows and goes to a document of its own.
  ask("save_document", "json", "[1]");
  ask("save_document", "json", "[2]", "game", "F1");
  ask("save_document", "json", "[3]", "game", "f1");
  // With the digit this makes 33,554,432 bytes, exactly 32 MiB, which is accepted. The next line
  // puts one space in front and is refused.
  const std::string largest = std::string(33'554'431, ' ') + "4";
  EXPECT_EQ(refusal("save_app_settings", json::object("json", " " + largest).text),
            "document is too large");
  EXPECT_TRUE(ask("save_app_settings", "json", largest).is_null());
  EXPECT_EQ(ask("load_document"), "[2]");
  EXPECT_EQ(ask("load_document", "game", "f1"), "[3]");
  // A game is named as the reader takes any named value; a number names none.
  EXPECT_EQ(ask("load_document", R"({"game":{"f1":null}})"), "[3]");
  EXPECT_EQ(ask("load_document", R"({"game":1})"), "[2]");

  // Half a document, as an interrupted write might leave it. The load then falls back to what the
  // save before had stored, "[1]", rather than failing or answering with broken text.
  must(write_file(folder / "dashboard.json", "[2"));
  EXPECT_EQ(ask("load_document"), "[1]");

  // Versions are kept per game too: this one belongs to f1, so the list for GT7 stays empty.
  const json::Value version = ask("version_save", "json", "[5]", "game", "f1");
  EXPECT_EQ(ask("version_load", "id", version["id"], "game", "f1"), "[5]");
  EXPECT_EQ(length(ask("version_list")), 0);

  std::vector<std::string> ids;
  // One more than is kept. Of the 31 versions the first is dropped, the list has 30, and it starts
  // with the newest.
  for (int i = 0; i < 31; ++i) {
    ids.push_back(*ask("version_save", "json", "[6]")["id"].as_string());
  }
  const json::Value versions = ask("version_list");
  EXPECT_EQ(length(versions), 30);
  EXPECT_EQ(versions[0]["id"], ids.back());
  EXPECT_TRUE(ask("version_load", "id", ids.front()).is_null());
  // An ID that would lead out of the folder finds nothing, like any other that is not there.
  EXPECT_TRUE(ask("version_load", "id", "../1").is_null());
}

TEST_F(Bridge, AResetDeletesOnlyWhenTheEngineLetsIt) {
  ask("save_app_settings", "json", "{}");
  // The default sink destroys the command together with its reply channel, which the request takes
  // to mean that the engine has gone. The settings must survive that, as nobody has agreed to the
  // deletion.
  EXPECT_EQ(refusal("reset_app_data", "{}"), "the engine has stopped");
  EXPECT_EQ(ask("load_app_settings"), "{}");

  // Plays the engine's part: it runs the deletion that the command carries and sends the result
  // back. The request waits for that answer, so a sink that kept the command without replying
  // would leave it waiting.
  sink = [](const engine::Command& command) {
    const auto& reset = std::get<engine::ResetData>(command);
    reset.reply_to.send(reset.delete_files());
  };
  EXPECT_TRUE(ask("reset_app_data").is_null());
  EXPECT_TRUE(ask("load_app_settings").is_null());
}

TEST(BridgeWithEngine, LapsDrivenAfterAResetAreStoredAgain) {
  engine::testing::Rig rig;
  const auto ask = [&](std::string_view method, std::string_view params = "{}") {
    // Commands go to the engine of the rig here, so a reset is carried out between the engine and
    // the request as in the program.
    const CommandSink sink = [&](engine::Command command) { rig.command(command); };
    return must(json::parse(
        must(dispatch(method, must(json::parse(params)), rig.folder.path(), sink).value()).text));
  };
  ask("save_document", R"({"json":"[1]"})");
  ask("save_app_settings", R"({"json":"{}"})");
  rig.connect_gt7();
  rig.drive_laps(2);
  std::ignore = rig.store();
  ASSERT_EQ(ask("list_sessions").as_array()->size(), 1);
  // Written by hand, so that there is a journal for the reset to remove whether or not the engine
  // has left one.
  must(write_file(rig.folder / appdata::journal_file, "[]"));

  EXPECT_TRUE(ask("reset_app_data").is_null());
  EXPECT_TRUE(ask("load_document").is_null());
  EXPECT_TRUE(ask("load_app_settings").is_null());
  EXPECT_FALSE(path_exists(rig.folder / appdata::journal_file));
  EXPECT_EQ(ask("list_sessions").as_array()->size(), 0);

  // The game is not connected again: the engine must go on by itself after the reset. The single
  // lap then stands in a session of its own, with a count that starts from the beginning instead
  // of at 3.
  rig.drive_laps(1);
  std::ignore = rig.store();
  const json::Value sessions = ask("list_sessions");
  ASSERT_EQ(sessions.as_array()->size(), 1);
  EXPECT_EQ(sessions[0]["laps"], 1);
  EXPECT_EQ(ask("list_laps", json::object("sessionId", sessions[0]["id"]).text).as_array()->size(),
            1);
}

TEST_F(Bridge, APatchChangesOnlyWhatItHolds) {
  add_session("s");
  add_session("t");
  // The patch is pasted in behind the session's ID, so its text starts with a comma, and an empty
  // text sends no patch at all. The doubled braces are how fmt writes single ones.
  const auto patched = [&](std::string_view patch) {
    return ask("update_session_metadata", fmt::format(R"({{"sessionId":"s"{}}})", patch));
  };
  EXPECT_EQ(patched(R"(,"patch":{"title":"Le Mans","favorite":true})")["title"], "Le Mans");
  // A null does not clear the title, and an unknown member is skipped. The title from the line
  // before stays.
  EXPECT_EQ(patched(R"(,"patch":{"title":null,"unknown":1})")["title"], "Le Mans");
  EXPECT_EQ(patched("")["favorite"], true);
  EXPECT_EQ(ask("session_metadata", "sessionId", "s")["title"], "Le Mans");
  EXPECT_EQ(refusal("update_session_metadata", R"({"sessionId":"x","patch":{}})"),
            "session not found");

  // A limit of 0 still gives a page of one item, while `total` counts both sessions, whatever the
  // page holds.
  const json::Value page = ask("query_sessions", R"({"limit":0})");
  EXPECT_EQ(length(page["items"]), 1);
  EXPECT_EQ(page["total"], 2);
  EXPECT_EQ(length(ask("query_sessions", R"({"filters":{"favoritesOnly":true}})")["items"]), 1);
}

TEST_F(Bridge, ALapSavedTwiceIsOneReference) {
  add_session("s");
  add_analysed_lap("s", 1, analysis::testing::drive_lap(900, {300}));
  // Saves the same lap each time, so the name is all that differs between two calls.
  const auto save = [&](std::string_view name) {
    return ask("save_reference_lap", "sessionId", "s", "lapId", "lap1", "name", name);
  };
  const json::Value first = save("Quick");
  // The name has 122 characters, but the spaces at its ends are trimmed before it is measured,
  // which leaves the 120 allowed. The same lap keeps its ID and its time of creation and takes the
  // new name; 121 letters are refused below.
  const json::Value second = save(" " + std::string(120, 'b') + " ");
  EXPECT_EQ(second["id"], first["id"]);
  EXPECT_EQ(second["createdMs"], first["createdMs"]);
  EXPECT_EQ(second["name"], std::string(120, 'b'));
  EXPECT_EQ(
      refusal("save_reference_lap",
              json::object("sessionId", "s", "lapId", "lap1", "name", std::string(121, 'b')).text),
      "reference name must be 1 to 120 characters without control characters");
  // A null in the filter does not narrow the list, and a member it does not know is skipped, so
  // the reference is still found.
  EXPECT_EQ(length(ask("reference_laps", R"({"filter":{"trackKey":null,"foo":1}})")), 1);
  EXPECT_TRUE(ask("delete_reference_lap", "id", first["id"]).is_null());
  EXPECT_EQ(length(ask("reference_laps")), 0);
  // Deleting what is already gone is no error, so a request may be repeated.
  EXPECT_TRUE(ask("delete_reference_lap", "id", first["id"]).is_null());
}

TEST_F(Bridge, AGoalCarriesWhatThePageShows) {
  add_session("s");
  for (const int32_t lap : {1, 2, 3, 4}) {
    // Lap 2 has 1220 as its second position where the other three have 1200. It alone differs in
    // the second zone, which makes it the lap that the goal's source must name below.
    add_analysed_lap("s", lap, analysis::testing::drive_lap(1350, {300, lap == 2 ? 1220. : 1200.}));
  }
  const json::Value goal =
      ask("training_goal_create", R"({"sessionId":"s","zone":2,"exercise":"brakeLater"})");
  EXPECT_EQ(goal["state"], "planned");
  EXPECT_EQ(goal["notes"], "");
  EXPECT_EQ(goal["zone"], 2);
  EXPECT_EQ(goal["exercise"], "brakeLater");
  EXPECT_EQ(goal["trackName"], "Monza");
  EXPECT_TRUE(goal["carName"].as_string());
  EXPECT_EQ(goal["context"], json::to_value(testing::monza_race()));

  // Sends the notes and no state, which must stay "planned".
  const json::Value changed =
      ask("training_goal_update", json::object("id", goal["id"], "notes", "later").text);
  EXPECT_EQ(changed["state"], "planned");
  EXPECT_EQ(ask("training_goals")[0]["notes"], "later");
  const json::Value source = ask("training_goal_source", "id", goal["id"]);
  EXPECT_EQ(source["lapId"], "lap2");
  EXPECT_EQ(source["sessionId"], "s");
  EXPECT_TRUE(ask("training_goal_delete", "id", goal["id"]).is_null());
}

TEST_F(Bridge, AHugeRetentionDoesNotWrapIntoAShortOne) {
  constexpr int64_t day_ms = 86'400'000;
  // The ages are 40 days and one day, so a period between the two removes the first session and
  // keeps the second.
  add_session("old", now_ms() - 40 * day_ms);
  add_session("recent", now_ms() - day_ms);
  // This is 2^32 + 1 days. Cut to 32 bits it would be 1, and the session of 40 days ago would be
  // deleted; the answer of 0 shows that nothing was.
  EXPECT_EQ(ask("apply_retention", "days", 4'294'967'297), 0);
  // A negative number does not mean "keep nothing": the old session goes, and the one from
  // yesterday stays.
  EXPECT_EQ(ask("apply_retention", "days", -1), 1);
  EXPECT_EQ(ask("list_sessions")[0]["id"], "recent");
}

TEST_F(Bridge, LapsOfOneNumberAreToldApartByTheirTime) {
  add_session("s", 1000, games::context_keys(games::GameId::gt7, 1, "", "", "le-mans"));
  // The slash cannot stand in a file name, so the exports below must replace it with an
  // underscore.
  run("UPDATE sessions SET track_name = 'Circuit de la Sarthe / 24h'");
  // Both laps have the number 3. Their times tell them apart and also serve as their IDs, "91250"
  // and "88400".
  for (const double time_ms : {91'250.0, 88'400.0}) {
    session::LapSummary lap = testing::clean_lap(3, time_ms);
    lap.lap_id = fmt::format("{}", time_ms);
    lap.has_trace = true;
    const analysis::LapTrace trace = testing::steady_trace(time_ms, 1000);
    add_lap("s", lap, {.trace = &trace});
  }
  // A time 0.3 ms off still finds its lap. 90,000 is closer to 91,250 than to 88,400 and yet gets
  // the latter, the same lap as a null: a time that matches neither is treated as none, not as a
  // search for the nearest.
  const std::pair<json::Value, double> picks[] = {
      {91'250.3, 91'250}, {90'000, 88'400}, {nullptr, 88'400}};
  for (const auto& [asked_ms, found_ms] : picks) {
    const json::Value trace = ask("lap_trace", "sessionId", "s", "lap", 3, "timeMs", asked_ms);
    // A trace has 1000 points and ends at the lap's time, so its last point shows which lap was
    // found.
    EXPECT_EQ(trace["t"][999].as_double(), found_ms);
    EXPECT_EQ(trace["hz"].as_double(), 20);
  }

  const auto exported = [&](const auto&... params) {
    return ask("export_laps", "sessionId", "s", params...);
  };
  // Two of the split lines are not samples, which leaves 1000 for each lap.
  const auto rows = [](const json::Value& file) {
    return split_lines(*file["content"].as_string()).size() - 2;
  };
  const std::string name = "Corvane GT7 Circuit de la Sarthe _ 24h lap";
  EXPECT_EQ(exported("lap", 3)["name"], name + " 3.csv");
  EXPECT_EQ(exported("format", "motec")["name"], name + " 3.ld");
  EXPECT_EQ(exported()["name"], name + "s.csv");
  EXPECT_EQ(rows(exported()), 2000);
  // Both laps have this number, but just one of them is exported: 1000 rows, not 2000.
  EXPECT_EQ(rows(exported("lap", 3)), 1000);
  EXPECT_EQ(exported("lap", 3, "timeMs", 88'400), exported("lapId", "88400"));
  // An export is stricter than `lap_trace`: a time that matches no lap is refused instead of
  // giving another lap.
  EXPECT_EQ(refusal("export_laps", R"({"sessionId":"s","lap":3,"timeMs":90000})"),
            "this lap has no detailed data");
}

TEST_F(Bridge, SamplesHaveThePagesNames) {
  add_session("s");
  // The speed must come back as 0.1, in the short digits of a 32-bit value, and the gap in the
  // fuel as null.
  const std::vector<analysis::LapSample> samples{{.elapsed_ms = 50,
                                                  .speed = 0.1F,
                                                  .fuel = analysis::testing::gap,
                                                  .distance_m = 2,
                                                  .off_track = 1,
                                                  .gear = -1}};
  add_lap("s", testing::clean_lap(-1, 1000), {.samples = samples});
  // The number asked for is 2^32 - 1, which is -1 in 32 bits and so finds the lap numbered -1. The
  // largest 64-bit number does the same, but -1.0 is not an integer and finds nothing.
  EXPECT_EQ(ask("lap_samples", "sessionId", "s", "lap", 4'294'967'295)[0], must(json::parse(R"({
      "t": 50.0, "x": 0.0, "y": 0.0, "z": 0.0, "speed": 0.1, "rpm": 0.0, "gear": -1,
      "throttle": 0, "brake": 0, "fuel": null, "tyre_temp": [0.0, 0.0, 0.0, 0.0], "dist": 2.0,
      "lap_fraction": null, "off_track": true})")));
  EXPECT_FALSE(ask("lap_samples", R"({"sessionId":"s","lap":18446744073709551615})").is_null());
  EXPECT_TRUE(ask("lap_samples", R"({"sessionId":"s","lap":-1.0})").is_null());
}

TEST_F(Bridge, RaceHistoryStandingsNameEveryMember) {
  add_session("s");
  must(storage::store_race_update(
      store, "s",
      {.observation = session::RaceObservation{
           .observed_at_ms = 1,
           .standings = {{.position = 1, .name = "A", .x = 2.5F}, {.position = 2, .name = "B"}}}}));
  const json::Value standings =
      ask("session_race_history", "sessionId", "s")["observation"]["standings"];
  ASSERT_EQ(length(standings), 2U);
  EXPECT_EQ(standings[0]["x"], 2.5);
  for (const json::Value& standing : *standings.as_array()) {
    // A standing has all 21 members, however few are known. `find` shows that a member is there,
    // and the null that it has no value.
    EXPECT_EQ(standing.as_object()->size(), 21U);
    EXPECT_TRUE(standing.find("lapFraction") && standing["lapFraction"].is_null());
    EXPECT_TRUE(standing.find("z") && standing["z"].is_null());
  }
  EXPECT_TRUE(standings[1].find("x") && standings[1]["x"].is_null());
}

TEST_F(Bridge, AnImportedLapComparesEqualToItsOriginal) {
  add_session("s");
  add_analysed_lap("s", 1, analysis::testing::drive_lap(1500, {300, 900}));
  const json::Value file = ask("export_session", "sessionId", "s", "driver", "Ana");
  const json::Value imported = ask("import_session", "json", file);
  // The same file copied again answers with the session that was imported before, and the list
  // stays at two: the original and one import.
  EXPECT_EQ(ask("copy_session", "json", file), imported);
  EXPECT_EQ(length(ask("list_sessions")), 2);

  // The import has a session ID of its own but keeps the IDs of its laps, so "lap1" is asked for
  // on both sides.
  const json::Value comparison =
      ask("compare_laps", "a", json::object("sessionId", "s", "lapId", "lap1"), "b",
          json::object("sessionId", imported["sessionId"], "lapId", "lap1"));
  ASSERT_EQ(length(comparison["zones"]), 2);
  for (const char* series : {"points", "zones"}) {
    for (const json::Value& entry : *comparison[series].as_array()) {
      // The stored samples have to survive the file exactly, as any rounding on the way could show
      // up as a difference in time.
      EXPECT_EQ(entry["deltaMs"].as_double(), 0);
    }
  }
  EXPECT_EQ(comparison["contexts"][1]["session"]["driver"], "Ana");
}

TEST_F(Bridge, AConsentIsWithdrawnUntilTheServiceConfirms) {
  ask("ranking_set_local_consent", "driverId", 7, "generation", 2, "enabled", true);
  // The change is applied when the stored consent is still the one expected. The store holds
  // generation 2, so expecting 1 changes nothing, and expecting 2 moves it on to 3. The calls have
  // to come in that order, as the second alters what is compared.
  const auto reconcile = [&](int64_t expected_generation) {
    return ask("ranking_reconcile_local_consent", "driverId", 7, "expectedGeneration",
               expected_generation, "expectedEnabled", true, "expectedPendingRevocation", false,
               "generation", 3, "enabled", true)["applied"];
  };
  EXPECT_EQ(reconcile(1), false);
  EXPECT_EQ(reconcile(2), true);

  ask("ranking_set_local_consent", "driverId", 7, "generation", 3, "enabled", false,
      "pendingServerRevocation", true);
  EXPECT_EQ(ask("ranking_revocation_generation", "driverId", 7), 3);
  // A confirmation of a later generation, 4, also settles the withdrawal of generation 3, and
  // nothing is pending after it.
  ask("ranking_ack_revocation", "driverId", 7, "generation", 4);
  EXPECT_EQ(ask("ranking_revocation_pending", "driverId", 7), false);
}

TEST_F(Bridge, APathIsLookedForInEveryGameUnlessOneIsNamed) {
  const std::vector<track::Point> circuit = track::testing::lopsided_loop();
  track::TrackRecord record = track::testing::record_of("t", circuit);
  record.name = "Home";
  // The circuit is stored for one game alone, so finding it without naming a game shows that the
  // search goes beyond the default.
  auto library = track::load_library(appdata::tracks_dir(folder.path(), games::GameId::lmu));
  track::save_library_track(library, record);

  // The path starts with two entries that are not points, and each point has a third element.
  // Neither may keep the circuit from being recognised.
  json::Array path{5, json::Array{1, "a"}};
  for (const track::Point& point : circuit) {
    path.push_back(json::Array{point.x, point.z, "more"});
  }
  const json::Value map = ask("track_map", "path", path);
  EXPECT_EQ(map["name"], "Home");
  // Each coordinate is a 32-bit value, written as the double it is rather than as short digits.
  ASSERT_GT(length(map["left"]), 0U);
  for (const json::Value& point : *map["left"].as_array()) {
    for (const double coordinate : {*point[0].as_double(), *point[1].as_double()}) {
      // A value written in short digits would fail here: 0.1 read as a double changes when it
      // passes through 32 bits, to about 0.1000000015.
      EXPECT_EQ(static_cast<double>(static_cast<float>(coordinate)), coordinate);
    }
  }
  EXPECT_TRUE(ask("track_map", "path", path, "game", "f1").is_null());
  // Looking for a track in a game without a library must not create its folder.
  EXPECT_FALSE(path_exists(appdata::tracks_dir(folder.path(), games::GameId::f1)));
  EXPECT_EQ(ask("track_json", "id", "t", "game", "lmu"), track::serialize_track_record(record));
}

// A circuit learned by driving in a game without a track pack, in the game's own frame: turned by
// 90 degrees and moved.
TEST_F(Bridge, ARealCircuitLendsItsEdgesToAFreshDataFolder) {
  REQUIRE_GAME_DATA(world_circuits);
  EXPECT_EQ(json::write(ask("track_world_info")), R"({"built":"","circuits":25})");
  const std::tuple<games::GameId, std::string_view, const char*> cases[] = {
      {games::GameId::f1, "tum:Spa", "Circuit de Spa-Francorchamps"},
      {games::GameId::ac, "tum:Monza", "Autodromo Nazionale Monza"},
  };
  for (const auto& [game, id, name] : cases) {
    const auto circuit =
        std::ranges::find(track::builtin_world_tracks(), id, &track::WorldTrack::id);
    ASSERT_NE(circuit, track::builtin_world_tracks().end()) << id;
    json::Array path;
    std::vector<track::Point> learned;
    for (const track::Point point : track::widen_points(circuit->center)) {
      // Turns each point and then moves it: (0, 0) becomes (1000, -500), and a step along x
      // becomes one along z. Lengths stay as they were, so the width can be compared with the
      // source further down.
      learned.push_back({1000 - point.z, point.x - 500});
      path.push_back(json::Array{learned.back().x, learned.back().z});
    }
    track::TrackRecord record = track::testing::record_of("learned", learned);
    auto library = track::load_library(appdata::tracks_dir(folder.path(), game));
    track::save_library_track(library, record);

    // The library holds the learned circuit without its edges being given here. The answer must
    // carry the real circuit's name and edges, laid over the path that was driven.
    const json::Value map = ask("track_map", "path", path, "game", json::name_of(game));
    EXPECT_EQ(map["quality"], "reference") << id;
    EXPECT_EQ(map["name"], name);
    EXPECT_EQ(length(map["left"]), circuit->center.size());
    EXPECT_EQ(length(map["right"]), circuit->center.size());
    const json::Value& left = map["left"][0];
    // The distance from the first point of the centre line to the left edge beside it, both in the
    // game's frame. It has to agree within 1 with the circuit's own figure, which fails if the
    // edges are not turned and moved along with the path.
    const double width_m =
        std::hypot(*left[0].as_double() - learned[0].x, *left[1].as_double() - learned[0].z);
    EXPECT_NEAR(width_m, circuit->left[0], 1) << id;
  }
}

}  // namespace
}  // namespace corvane::bridge
