/*
 * Puts requests straight to `answer_engineer_request` on a driver's app, with no engineer
 * connected, and checks the replies, the events that reach the driver's windows and the commands
 * that reach its engine. Two tests walk through every row of `link_methods()`, so a new row is
 * held to the policy it declares. Where the data gate matters, a test closes it first and then
 * looks for the busy error.
 */
#include "remote/request_gate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "bridge/method.h"
#include "remote/engineer_commands.h"
#include "remote/testing/link_rig.h"

namespace corvane::remote {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::LinkApp;

struct RequestGate : ::testing::Test {
  LinkApp driver{peer::testing::MemoryNetwork::create()};
  // Declared after `driver` because it is built from the driver's options, and members are
  // initialised in the order of their declaration.
  LinkContext link{driver.options};

  RequestGate() { link.set_command_sender(driver.command_sender()); }

  // Flattens a reply to one string, the JSON text or "error: " and the message, so that the tables
  // below can hold both kinds of outcome.
  std::string ask(std::string_view method, std::string_view params) {
    const bridge::Reply reply = answer_engineer_request(link, method, must(json::parse(params)));
    return reply ? reply->text : "error: " + reply.error();
  }
};

TEST_F(RequestGate, ShowsScreensAndMessagesOnTheDriversWindows) {
  const struct {
    std::string_view params;
    std::string_view shown;
  } screens[] = {
      {R"({"screen":2})", R"({"screen":2})"},
      {R"({"screen":7})", R"({"screen":3})"},
      {R"({"screen":18446744073709551615})", R"({"screen":3})"},
      {R"({"screen":-1})", R"({"screen":0})"},
      {R"({"screen":2.5})", R"({"screen":0})"},
      {R"({"screen":"2"})", R"({"screen":0})"},
      {"{}", R"({"screen":0})"},
      {"[]", R"({"screen":0})"},
  };
  for (const auto& [params, shown] : screens) {
    // The answer is null for unusable params too: a bad screen is corrected, never reported to the
    // engineer.
    EXPECT_EQ(ask("remote_screen", params), "null");
    EXPECT_EQ(driver.events.next("engineerScreen"), must(json::parse(shown))) << params;
  }
  // 200 characters, of which the window gets the first 140.
  const std::string long_text(200, 'w');
  EXPECT_EQ(ask("remote_message", json::object("text", long_text).text), "null");
  EXPECT_EQ(driver.events.next("engineerMessage"),
            must(json::parse(json::object("kind", "info", "text", long_text.substr(0, 140)).text)));
  EXPECT_EQ(ask("remote_message", R"({"kind":"","text":5})"), "null");
  EXPECT_EQ(driver.events.next("engineerMessage"), must(json::parse(R"({"kind":"","text":""})")));
}

TEST_F(RequestGate, LetsThroughOnlyWhatAnEngineerMayAsk) {
  // Names must match exactly, so the empty one and the one with a capital are refused. An
  // `engine_command` without a `cmd` yields an empty type, hence the two spaces in its error.
  // `setSectors` passes the gate and fails only later, on its missing field.
  const struct {
    std::string_view method;
    std::string_view params;
    std::string_view answer;
  } cases[] = {
      {"delete_session", "{}", "error: not allowed: delete_session"},
      {"", "{}", "error: not allowed: "},
      {"List_sessions", "{}", "error: not allowed: List_sessions"},
      {"engine_command", R"({"cmd":{"type":"startDemo"}})",
       "error: the driver's app does not accept startDemo from the engineer"},
      {"engine_command", "{}", "error: the driver's app does not accept  from the engineer"},
      {"engine_command", R"({"cmd":{"type":"loadReplay","path":"/x"}})",
       "error: the driver's app does not accept loadReplay from the engineer"},
      {"engine_command", R"({"cmd":{"type":"setSectors"}})",
       "error: invalid command: missing field `boundaries`"},
      {"engine_command", R"({"cmd":{"type":"requestSnapshot"}})", "null"},
      {"list_sessions", "{}", "[]"},
  };
  for (const auto& [method, params, answer] : cases) {
    EXPECT_EQ(ask(method, params), answer) << method << " " << params;
  }
  // The refused commands stand earlier in the table, so meeting the snapshot first shows that none
  // of them reached the engine.
  EXPECT_TRUE(std::holds_alternative<engine::RequestSnapshot>(driver.next_command()));
}

// The tags travel between apps of different versions, so that a renamed one would refuse an older
// engineer's command.
TEST_F(RequestGate, TakesTheEngineersCommandsByTheirTags) {
  // The tags are written out here instead of read from `engineer_commands`, so that a rename in
  // that table fails the test.
  for (const std::string_view type :
       {"requestSnapshot", "setReference", "setStoredReference", "setSectors", "resetSession",
        "startRecording", "stopRecording", "trackRename", "trackSetSectors", "trackDuplicate"}) {
    // Most of these commands may still fail for want of their fields; only the gate's own refusal
    // counts here.
    EXPECT_THAT(ask("engine_command", json::object("cmd", json::object("type", type)).text),
                ::testing::Not(::testing::HasSubstr("does not accept")))
        << type;
  }
  // Catches a command added to the table but not to the list above.
  EXPECT_EQ(engineer_commands.size(), 10U);
}

// A following app forwards what its row says, and the driver's app takes exactly that.
TEST_F(RequestGate, TakesExactlyTheMethodsThatAFollowingAppForwards) {
  for (const auto& [name, method] : link_methods()) {
    // Empty params are enough, since the method is judged before its params are read. Any other
    // error counts as let through.
    const bool refused = ask(name, "{}") == fmt::format("error: not allowed: {}", name);
    EXPECT_EQ(refused, method->policy.following != bridge::WhileFollowing::forwarded) << name;
  }
}

// While a backup, restore or update holds the app data, exactly the rows that change the driver's
// data find it busy; the others are answered as at any other time.
TEST_F(RequestGate, TakesAWritePermitForTheMethodsThatChangeTheDriversData) {
  // No permit is out at this point, so closing the gate needs no waiting time.
  must(driver.gate.close_and_wait(Milliseconds(0)));
  size_t writers = 0;
  for (const auto& [name, method] : link_methods()) {
    // The permit is asked for before the params are looked at, so even an `engine_command` without
    // a command finds the gate closed.
    const bool busy = ask(name, "{}") == "error: app data is being updated";
    const bridge::MethodPolicy& policy = method->policy;
    EXPECT_EQ(busy, policy.following == bridge::WhileFollowing::forwarded &&
                        policy.driver_data == bridge::DriverData::writes)
        << name;
    writers += busy ? 1 : 0;
  }
  // Without this, the loop would also pass if no row were marked as writing.
  EXPECT_GE(writers, 2U);
}

TEST_F(RequestGate, TellsTheDriversWindowsOfASavedDocumentAndWaitsForDataOperations) {
  // The params name no game, so the event carries null in its place.
  EXPECT_EQ(ask("save_document", R"({"json":"{}"})"), "null");
  EXPECT_EQ(driver.events.next("remoteDocument"), must(json::parse(R"({"game":null})")));

  must(driver.gate.close_and_wait(Milliseconds(0)));
  EXPECT_EQ(ask("save_document", R"({"json":"{}"})"), "error: app data is being updated");
  // The permit goes by the method's row and not by the command inside, so even a request for a
  // snapshot is turned away while the gate is closed.
  EXPECT_EQ(ask("engine_command", R"({"cmd":{"type":"requestSnapshot"}})"),
            "error: app data is being updated");
  EXPECT_EQ(ask("list_sessions", "{}"), "[]");
  driver.gate.reopen();
  EXPECT_EQ(ask("save_document", R"({"json":"{}"})"), "null");
}

}  // namespace
}  // namespace corvane::remote
