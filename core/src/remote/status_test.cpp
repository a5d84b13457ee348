/*
 * Pins the exact JSON text of the status event for each role, and which event texts
 * `accepted_driver_event` lets through. Both tests compare whole results, so a changed member
 * order or a newly accepted event type shows up here.
 */
#include "remote/status.h"

#include <gtest/gtest.h>

#include "remote/driver_dial.h"

namespace corvane::remote {
namespace {

TEST(RemoteStatus, WritesEachRoleWithItsOwnMembersInKeyOrder) {
  EXPECT_EQ(status_event({}), R"({"d":{"relay":false,"role":"off"},"t":"remote"})");
  RemoteStatus sharing =
      RemoteStatus::sharing("gt7engx", {{.id = 1, .name = "Ana", .path = "direct"}});
  sharing.relay = true;
  EXPECT_EQ(status_event(sharing),
            R"({"d":{"code":"gt7engx","engineers":[{"id":1,"name":"Ana","path":"direct"}],)"
            R"("relay":true,"role":"sharing"},"t":"remote"})");
  // The error is left out here and has to come out as null, not go missing.
  EXPECT_EQ(status_event(RemoteStatus::engineer("connected", "Ayrton", std::string("relay"))),
            R"({"d":{"driver":"Ayrton","error":null,"path":"relay","relay":false,)"
            R"("role":"engineer","state":"connected"},"t":"remote"})");
  // Two statuses that differ only in one engineer's path must compare unequal.
  EXPECT_NE(RemoteStatus::sharing("c", {{.id = 1, .name = "Ana", .path = "relay"}}),
            RemoteStatus::sharing("c", {{.id = 1, .name = "Ana", .path = "direct"}}));
}

// The type alone does not decide: a notice passes with kind "persistence" but not with
// "maintenance" or "dataRestored". Member order makes no difference, and an array, a text cut
// short or an object without "t" is refused.
TEST(DriverEvents, PassOnlyWhatADriversAppSends) {
  const struct {
    std::string_view event;
    bool passed;
  } cases[] = {
      {R"({"t":"session","d":{}})", true},
      {R"({"d":{"game":"gt7"},"t":"driverState"})", true},
      {R"({"t":"notice","d":{"kind":"persistence"}})", true},
      {R"({"t":"standings","d":[]})", true},
      {R"({"t":"notice","d":{"kind":"maintenance","active":true}})", false},
      {R"({"t":"notice","d":{"kind":"dataRestored"}})", false},
      {R"({"t":"remote","d":{"role":"off"}})", false},
      {R"({"t":"update","d":{}})", false},
      {R"({"t":"synced","d":{}})", false},
      {R"({"t":"overlay","d":{}})", false},
      {R"({"t":"flush","d":{}})", false},
      {R"({"t":"frame","d":{}})", false},
      {R"([{"t":"session"}])", false},
      {R"({"t":"session")", false},
      {R"({"d":{}})", false},
  };
  for (const auto& [event, passed] : cases) {
    EXPECT_EQ(accepted_driver_event(event), passed) << event;
  }
}

}  // namespace
}  // namespace corvane::remote
