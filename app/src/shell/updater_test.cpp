#include "shell/updater.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"

namespace corvane::shell {
namespace {

using corvane::testing::must;

TEST(Updater, ABuildWithoutAnUpdateServerSaysSoWhenAskedToCheck) {
  std::vector<std::string> phases;
  Updater updater("0.7.0", true, "", [&](const std::string& event) {
    phases.push_back(json::write(must(json::parse(event))["d"]["phase"]));
  });
  const json::Value no_params = must(json::parse("{}"));
  const json::Value checked =
      must(json::parse(must(updater.handle_request("updater_check", "main", no_params)).text));
  EXPECT_EQ(json::write(checked["error"]),
            R"({"code":"network","detail":"this build has no update server"})");
  EXPECT_THAT(phases, ::testing::ElementsAre(R"("checking")", R"("error")"));
  EXPECT_EQ(corvane::testing::error_of(updater.handle_request("updater_apply", "main", no_params)),
            "No update package is available");
}

}  // namespace
}  // namespace corvane::shell
