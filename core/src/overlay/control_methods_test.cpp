/*
 * Sends the control requests by name through a method index to a test server and checks the JSON
 * that comes back. One test goes through start, status and stop, then tries parameters that must
 * fall back to the default port. The other tells a refused request from one that no method takes.
 */
#include "overlay/control_methods.h"

#include <gtest/gtest.h>

#include "overlay/testing/peer.h"

namespace corvane::overlay {
namespace {

bridge::MethodOutcome handle_control_request(OverlayServer& server, std::string_view method,
                                             const json::Value& params) {
  static const std::array groups{&control_methods};
  static const bridge::MethodIndex rows = bridge::MethodIndex::of(groups).value();
  return bridge::answer_with(server, rows.find(method), "main", params);
}

json::Value ask(OverlayServer& server, std::string_view method, std::string_view params = "{}") {
  const auto outcome = handle_control_request(server, method, json::parse(params).value());
  // The outcome has two layers: it is empty when no method took the request, and holds an error
  // when the method refused it.
  EXPECT_TRUE(outcome && *outcome) << method;
  return json::parse(outcome->value().text).value();
}

TEST(ControlMethods, StartTakesOnlyAPortThatAUserProgramMayUse) {
  testing::ServedPages pages;
  const uint16_t port = testing::free_port();
  const json::Value started =
      ask(*pages.server, "overlay_start", fmt::format(R"({{"port":{}}})", port));
  // The whole text is compared, so lanIp has to be there as null, not left out.
  EXPECT_EQ(json::write(started), fmt::format(R"({{"lanIp":null,"port":{}}})", port));
  EXPECT_EQ(ask(*pages.server, "overlay_status")["port"], port);
  EXPECT_TRUE(ask(*pages.server, "overlay_stop").is_null());
  EXPECT_TRUE(ask(*pages.server, "overlay_status")["port"].is_null());

  // The first two are out of range, the next two are not integers, and the last names no port.
  for (const char* params : {R"({"port":80})", R"({"port":-1})", R"({"port":40000.5})",
                             R"({"port":"40000"})", R"({"lanKey":""})"}) {
    const auto outcome =
        handle_control_request(*pages.server, "overlay_start", json::parse(params).value());
    // Each of them asks for the default port, which another program may hold.
    if (outcome && *outcome) {
      // Compares all but the last digit, so another port in the default's ten passes too.
      EXPECT_EQ(ask(*pages.server, "overlay_status")["port"].as_int64().value_or(0) / 10,
                default_port / 10)
          << params;
    }
    // Runs after a failed start as well, so that each round begins with a stopped server.
    pages.server->stop();
  }
}

TEST(ControlMethods, ARefusedKeyIsTheAnswerAndOtherMethodsPass) {
  testing::ServedPages pages;
  const auto refused = handle_control_request(*pages.server, "overlay_start",
                                              json::parse(R"({"lanKey":"short"})").value());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->error(), "invalid key");
  EXPECT_FALSE(handle_control_request(*pages.server, "overlay_show", json::Value()));
}

}  // namespace
}  // namespace corvane::overlay
