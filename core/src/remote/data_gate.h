#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"

namespace corvane::remote {

inline constexpr std::string_view app_data_busy = "app data is being updated";

class DataGate;

struct ReturnPermit {
  void operator()(DataGate* gate) const;
};

// Counts as one writer until it is destroyed, on whichever thread. The gate must outlive it.
using WritePermit = std::unique_ptr<DataGate, ReturnPermit>;

// Keeps backups, restores and updates apart from the requests that read or change app data.
class DataGate {
 public:
  // Never waits; fails with `app_data_busy` while the gate is closed.
  Result<WritePermit> enter_write();

  // Refuses new permits at once, then waits for those handed out. The gate stays closed even when
  // the time runs out: whoever closed it reopens it.
  Status close_and_wait(Milliseconds timeout);
  void reopen();
  bool is_closed() const;

 private:
  friend ReturnPermit;

  mutable std::mutex mutex_;
  std::condition_variable drained_;
  uint64_t writers_ = 0;
  bool closed_ = false;
};

}  // namespace corvane::remote
