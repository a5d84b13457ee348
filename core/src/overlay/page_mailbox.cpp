/*
 * Passes texts from broadcasting threads to one session under a single mutex. A push stores the
 * text, then calls the waker and notifies the condition variable, so the session wakes whichever
 * way it waits.
 */
#include "overlay/page_mailbox.h"

namespace corvane::overlay {

bool PageMailbox::push(SharedText text, bool is_frame) {
  bool open = false;
  {
    const std::lock_guard lock(mutex_);
    if (closed_) {
      return false;
    }
    if (is_frame) {
      frame_ = std::move(text);
    } else if (queue_.size() < max_queued_events) {
      queue_.push_back(std::move(text));
    } else {
      closed_ = true;
    }
    open = !closed_;
    if (waker_) {
      waker_();
    }
  }
  wake_.notify_one();
  return open;
}

PageMailbox::Batch PageMailbox::take(SteadyClock::duration patience) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, patience, [this] { return closed_ || frame_ || !queue_.empty(); });
  Batch batch{.closed = closed_};
  // Texts still waiting are not handed over once the mailbox is closed.
  if (closed_) {
    return batch;
  }
  batch.texts.assign(std::make_move_iterator(queue_.begin()),
                     std::make_move_iterator(queue_.end()));
  queue_.clear();
  if (frame_) {
    batch.texts.push_back(std::move(frame_));
    frame_.reset();
  }
  return batch;
}

void PageMailbox::close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    if (waker_) {
      waker_();
    }
  }
  wake_.notify_all();
}

void PageMailbox::set_waker(std::function<void()> waker) {
  // The waker runs under this same lock, so once this returns no call to the old one is still
  // running and its target may go.
  const std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

}  // namespace corvane::overlay
