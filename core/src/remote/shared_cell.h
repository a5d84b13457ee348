#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace corvane::remote {

// A value that is replaced whole and read by copying it: its lock is held for nothing but the
// copy of a pointer, so a reader never waits behind anybody's work, and a value let go of last
// by a reader is destroyed by that reader outside the lock.
template <typename T>
class SharedCell {
 public:
  std::shared_ptr<T> get() const {
    const std::lock_guard lock(mutex_);
    return value_;
  }

  void set(std::shared_ptr<T> value) {
    {
      const std::lock_guard lock(mutex_);
      std::swap(value_, value);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

}  // namespace corvane::remote
