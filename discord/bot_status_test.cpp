/*
 * Checks the sorting of failure texts and the generation rule of the shared status on plain
 * values, with no bot or transport running.
 */
#include "discord/bot_status.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace corvane::discord_bot {
namespace {

TEST(ClassifyError, SortsFailureTextsIntoTheirCodes) {
  struct Case {
    std::string_view text;
    std::string_view code;
  };
  // The texts vary in case, and one holds words of both lists, which fixes the order of the two
  // searches.
  for (const auto [text, code] : {
           Case{"401: Unauthorized", "invalidToken"},
           Case{"UNAUTHORIZED", "invalidToken"},
           Case{"gateway closed with 4004", "invalidToken"},
           Case{"Authentication failed", "invalidToken"},
           Case{"connect ECONNREFUSED 127.0.0.1:9", "network"},
           Case{"getaddrinfo: DNS lookup failed", "network"},
           Case{"getaddrinfo EAI_AGAIN discord.com", "network"},
           Case{"getaddrinfo ENOTFOUND discord.com", "network"},
           Case{"read ECONNRESET", "network"},
           Case{"timed out", "network"},
           Case{"401 after connect", "invalidToken"},
           Case{"the application has no owner", "other"},
           Case{"gateway closed", "other"},
       }) {
    EXPECT_EQ(classify_error(text), code) << text;
  }
}

TEST(SharedStatus, WritesOfARetiredSessionAreDropped) {
  SharedStatus status;
  const uint64_t old_session = status.reset({.state = BotState::connecting});
  // The first reset gave generation 1 and this makes it 2, so the write below with 1 is refused
  // although no new session exists yet; the next reset gives 3.
  status.retire([](BotStatus& value) { value = {}; });
  EXPECT_FALSE(status.update(old_session, [](BotStatus& value) { value.state = BotState::error; }));
  const uint64_t new_session = status.reset({.state = BotState::connecting});
  EXPECT_FALSE(
      status.update(old_session, [](BotStatus& value) { value.state = BotState::waiting; }));
  EXPECT_TRUE(
      status.update(new_session, [](BotStatus& value) { value.state = BotState::inVoice; }));
  // The whole record is compared, so a trace of either dropped write would show; empty optionals
  // are written as null.
  EXPECT_EQ(json::write(status.get()),
            R"({"botName":null,"channel":null,"error":null,"servers":0,"state":"inVoice"})");
}

}  // namespace
}  // namespace corvane::discord_bot
