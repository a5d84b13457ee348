/*
 * Sorts the text of a failure into one of the bot's error codes by plain substring search in a
 * lower-cased copy, so the words in both lists must themselves be lower case.
 */
#include "discord/bot_status.h"

#include <array>

#include "base/text.h"

namespace corvane::discord_bot {

std::string_view classify_error(std::string_view text) {
  const std::string lower = to_ascii_lower(text);
  const auto holds_any = [&lower](const auto& words) {
    for (const std::string_view word : words) {
      if (lower.find(word) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  constexpr std::array<std::string_view, 4> refused{"401", "unauthorized", "authentication",
                                                    "4004"};
  // Node names a failed name lookup "getaddrinfo EAI_AGAIN host" or "getaddrinfo ENOTFOUND host".
  constexpr std::array<std::string_view, 8> unreachable{"dns",          "connect",     "timed out",
                                                        "network",      "getaddrinfo", "econnreset",
                                                        "ehostunreach", "enetunreach"};
  // Refusals are tested first: "401 after connect" holds a word of each list and has to count as a
  // refused token, not as a network failure.
  if (holds_any(refused)) {
    return invalid_token;
  }
  if (holds_any(unreachable)) {
    return network_error;
  }
  return other_error;
}

}  // namespace corvane::discord_bot
