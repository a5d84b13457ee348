#include "shell/flush_slot.h"

namespace corvane::shell {

uint64_t FlushSlot::begin() {
  const std::lock_guard lock(mutex_);
  saved_.reset();
  changed_.notify_all();
  return ++request_id_;
}

void FlushSlot::complete(uint64_t request_id, bool saved) {
  const std::lock_guard lock(mutex_);
  if (request_id == request_id_ && !saved_.has_value()) {
    saved_ = saved;
    changed_.notify_all();
  }
}

bool FlushSlot::wait(uint64_t request_id, Milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return request_id != request_id_ || saved_.has_value(); });
  return request_id == request_id_ && saved_.value_or(false);
}

}  // namespace corvane::shell
