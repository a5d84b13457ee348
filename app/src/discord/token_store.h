#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"

// Where the bot's token is kept. A store that is locked, absent or silent gives an error, which
// is never the same as "no token": nothing is deleted because of it.
namespace corvane::discord_app {

class TokenStore {
 public:
  virtual ~TokenStore() = default;
  // Nothing when the store holds no token. It may wait as long as the user takes to unlock the
  // store: never call it on a window's loop.
  virtual Result<std::optional<std::string>> load() = 0;
  // An empty token deletes the stored one.
  virtual Status save(const std::string& token) = 0;
};

// The desktop's secret store over D-Bus. A save runs on a thread of its own and is given up after
// `save_limit`, since a locked store may wait for the user; a load waits for the answer.
std::unique_ptr<TokenStore> secret_service_store(std::chrono::milliseconds save_limit);

// A store in memory, empty at first: for programs and tests that must not touch the desktop's.
std::unique_ptr<TokenStore> memory_token_store();

}  // namespace corvane::discord_app
