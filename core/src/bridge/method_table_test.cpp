#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "bridge/method.h"
#include "bridge/page_channel.h"

namespace corvane::bridge {
namespace {

using enum WhileFollowing;
using enum ForOverlay;
using testing::error_of;
using testing::must;

Reply answered(const Call&) {
  return null_reply();
}

Reply panel(int&, const WindowCall&) {
  return null_reply();
}

TEST(MethodTable, RefusesANameInTwoRowsAndARowWithoutAnAnswer) {
  constexpr Method first[] = {{"games", answered, local, denied, DriverData::reads}};
  constexpr HostMethod<int> second[] = {{"log", panel, Tier::native, local, denied},
                                        {"games", panel, Tier::shell, local, read}};
  constexpr HostMethod<int> unanswered[] = {{"log", panel, Tier::native, local, denied},
                                            {"open_window", nullptr, Tier::native, local, denied}};
  const MethodGroup one = first;
  const MethodGroup other = second;
  const MethodGroup lacking = unanswered;
  const std::array<const MethodGroup*, 2> both = {&one, &other};
  EXPECT_EQ(error_of(MethodIndex::of(both)), "two rows for the request method games");
  const std::array<const MethodGroup*, 1> without = {&lacking};
  EXPECT_EQ(error_of(MethodIndex::of(without)), "the request method open_window has no answer");
  const std::array<const MethodGroup*, 1> alone = {&other};
  const MethodIndex index = must(MethodIndex::of(alone));
  EXPECT_EQ(index.size(), 2U);
  // A row is found as a row of its own kind only.
  ASSERT_NE(index.find("log"), nullptr);
  EXPECT_NE(index.find("log")->as<HostMethod<int>>(), nullptr);
  EXPECT_EQ(index.find("log")->as<Method>(), nullptr);
}

// Every row of the bridge holds an answer that the index reaches.
TEST(MethodTable, EveryRowOfTheBridgeIsAnswered) {
  for (const auto& [name, row] : bridge_methods()) {
    EXPECT_TRUE(row->answered()) << name;
  }
  EXPECT_NE(bridge_methods().find("list_sessions")->as<Method>(), nullptr);
  EXPECT_NE(bridge_methods().find("frame_ack")->as<HostMethod<PageChannel>>(), nullptr);
}

// The updater and the Discord bot answer every name that begins like theirs, so that they can
// tell the page which one they lack; other names are only those of a row.
TEST(MethodTable, FindsTheTierThatAnswers) {
  const std::pair<std::string_view, std::optional<Tier>> cases[] = {
      {"flushed", Tier::shell},         {"updater_later", Tier::updater},
      {"discord_later", Tier::discord}, {"remote_later", std::nullopt},
      {"list_sessions", Tier::data},    {"channels", Tier::none},
      {"List_sessions", std::nullopt},  {"", std::nullopt},
  };
  for (const auto& [method, tier] : cases) {
    EXPECT_EQ(bridge_methods().tier_of(method), tier) << method;
  }
}

}  // namespace
}  // namespace corvane::bridge
