#include <gtest/gtest.h>

#include "base/file.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "bridge/method.h"
#include "bridge/page_methods.h"

namespace corvane::bridge {
namespace {

using enum WhileFollowing;
using enum ForOverlay;
using testing::error_of;
using testing::must;

TEST(MethodTable, RefusesANameInTwoRows) {
  constexpr Method first[] = {{"games", Tier::native, local, denied}};
  constexpr Method second[] = {{"log", Tier::native, local, denied},
                               {"games", Tier::shell, local, read}};
  const MethodGroup one = first;
  const MethodGroup other = second;
  const std::array<const MethodGroup*, 2> both = {&one, &other};
  EXPECT_EQ(error_of(index_methods(both)), "two rows for the request method games");
  const std::array<const MethodGroup*, 1> alone = {&other};
  EXPECT_EQ(must(index_methods(alone)).size(), 2U);
}

// The updater and the Discord bot answer every name that begins like theirs, so that they can
// tell the page which one they lack; other names are only those of a row.
TEST(MethodTable, FindsTheTierThatAnswers) {
  const std::pair<std::string_view, std::optional<Tier>> cases[] = {
      {"flushed", Tier::shell},         {"updater_check", Tier::updater},
      {"updater_later", Tier::updater}, {"discord_later", Tier::discord},
      {"backup_preview", Tier::backup}, {"copy_synced_session", Tier::remote},
      {"remote_later", std::nullopt},   {"list_windows", Tier::native},
      {"list_sessions", Tier::data},    {"channels", Tier::none},
      {"List_sessions", std::nullopt},  {"", std::nullopt},
  };
  for (const auto& [method, tier] : cases) {
    EXPECT_EQ(tier_of(method), tier) << method;
  }
}

TEST(MethodTable, ThePagesCopyIsCurrent) {
  EXPECT_TRUE(must(read_file(testing::source_file(page_methods_file))) == page_methods())
      << "run corvane-devtools gen-methods";
}

}  // namespace
}  // namespace corvane::bridge
