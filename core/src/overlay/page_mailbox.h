#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"

namespace corvane::overlay {

// One serialised event or frame, shared by every page that a broadcast reaches.
using SharedText = std::shared_ptr<const std::string>;

// Events that may wait for one page before it is dropped.
inline constexpr size_t max_queued_events = 2000;

// The mailbox between the threads that broadcast and the one page's session that drains it.
// Frames never queue: only the newest unsent one is kept. Once closed it stays closed.
class PageMailbox {
 public:
  struct Batch {
    // Oldest first, then the newest frame.
    std::vector<SharedText> texts;
    bool closed = false;
  };

  // False when the mailbox is closed, now or before; a broadcaster then drops it. An event that
  // finds `max_queued_events` waiting closes the mailbox and is dropped.
  bool push(SharedText text, bool is_frame);

  // Waits until something is there or the mailbox is closed, at most `patience`, and takes it all.
  Batch take(SteadyClock::duration patience);

  void close();

  // Called under the mailbox's lock after every push and on closing, so that a session waiting
  // for its page's messages wakes at once. It must not block. Clear it before its target goes.
  void set_waker(std::function<void()> waker);

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<SharedText> queue_;
  SharedText frame_;
  bool closed_ = false;
  std::function<void()> waker_;
};

}  // namespace corvane::overlay
