#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "base/clock.h"

namespace corvane::shell {

// Where a page's answer to a request to save is awaited. A new request supersedes the one before.
class FlushSlot {
 public:
  // Gives the id of the new request.
  uint64_t begin();

  // Counts only as the first answer to the current request.
  void complete(uint64_t request_id, bool saved);

  // True only when that request was answered in time, with success.
  bool wait(uint64_t request_id, Milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t request_id_ = 0;
  std::optional<bool> saved_;
};

}  // namespace corvane::shell
