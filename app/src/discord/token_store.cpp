/*
 * Keeps one token, either in the desktop's secret store through libsecret or in memory. Loading
 * runs on the caller's thread, while a secret store save runs on a detached thread that the caller
 * waits for up to a limit.
 */
#include "discord_app/token_store.h"

#include <future>
#include <mutex>
#include <thread>

#include <libsecret/secret.h>

namespace corvane::discord_app {
namespace {

const SecretSchema* token_schema() {
  static const SecretSchema schema = {
      "com.corvane.app.DiscordBot",
      SECRET_SCHEMA_NONE,
      {{"kind", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

constexpr const char* token_kind = "bot-token";
constexpr const char* token_label = "Corvane Discord bot token";

// Takes ownership of the error: the message is copied before the error is freed. A null error
// gives "secret store: failed".
std::string take_error(GError* error) {
  std::string text = error != nullptr && error->message != nullptr ? error->message : "failed";
  if (error != nullptr) {
    g_error_free(error);
  }
  return "secret store: " + text;
}

// Runs `work` on a thread of its own; the thread is left to end by itself when it takes too long.
template <typename T>
Result<T> within(std::chrono::milliseconds limit, std::function<Result<T>()> work) {
  // Shared with the thread, so the task outlives this call when the wait runs out. A future from a
  // packaged_task does not block when destroyed, so returning early works.
  auto task = std::make_shared<std::packaged_task<Result<T>()>>(std::move(work));
  std::future<Result<T>> answer = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  // Running out of time does not cancel the work: a save reported as unanswered may still take
  // effect later.
  if (answer.wait_for(limit) != std::future_status::ready) {
    return fail("secret store: no answer");
  }
  return answer.get();
}

class SecretServiceStore final : public TokenStore {
 public:
  explicit SecretServiceStore(std::chrono::milliseconds limit) : limit_(limit) {}

  Result<std::optional<std::string>> load() override {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(token_schema(), nullptr, &error, "kind", token_kind, nullptr);
    // A null secret also comes with a failure, so the error is looked at before null is taken as
    // "no token".
    if (error != nullptr) {
      return fail(take_error(error));
    }
    if (secret == nullptr) {
      return std::optional<std::string>();
    }
    std::string token(secret);
    secret_password_free(secret);
    return std::optional<std::string>(std::move(token));
  }

  Status save(const std::string& token) override {
    // The token is captured by value, and `this` not at all, because the thread may outlive both
    // the caller's string and this store.
    return within<void>(limit_, [token]() -> Status {
      GError* error = nullptr;
      if (token.empty()) {
        secret_password_clear_sync(token_schema(), nullptr, &error, "kind", token_kind, nullptr);
      } else {
        secret_password_store_sync(token_schema(), SECRET_COLLECTION_DEFAULT, token_label,
                                   token.c_str(), nullptr, &error, "kind", token_kind, nullptr);
      }
      // Only the error decides: clearing returns false when nothing matched, so deleting an absent
      // token still succeeds.
      if (error != nullptr) {
        return fail(take_error(error));
      }
      return {};
    });
  }

 private:
  const std::chrono::milliseconds limit_;
};

class MemoryTokenStore final : public TokenStore {
 public:
  Result<std::optional<std::string>> load() override {
    const std::lock_guard lock(mutex_);
    return token_;
  }
  Status save(const std::string& token) override {
    const std::lock_guard lock(mutex_);
    // Empty becomes nullopt, so a later load reports no token rather than an empty one.
    token_ = token.empty() ? std::nullopt : std::optional(token);
    return {};
  }

 private:
  std::mutex mutex_;
  std::optional<std::string> token_;
};

}  // namespace

std::unique_ptr<TokenStore> memory_token_store() {
  return std::make_unique<MemoryTokenStore>();
}

std::unique_ptr<TokenStore> secret_service_store(std::chrono::milliseconds save_limit) {
  return std::make_unique<SecretServiceStore>(save_limit);
}

}  // namespace corvane::discord_app
