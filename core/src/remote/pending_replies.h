#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/thread.h"
#include "base/wait_clock.h"
#include "bridge/outcome.h"

namespace corvane::remote {

// Takes the reply of one request forwarded to the followed driver's app. It is called once, on
// whichever thread has the reply: the link's reader, its deadline watch, the thread that leaves
// the driver, or the one that forwarded the request when it could not be sent.
using ReplyTo = std::function<void(bridge::Reply reply)>;

// The forwarded requests that wait for the driver's replies, each with its deadline. Nobody waits
// here: a reply, a passed deadline or the end of the connection calls the request's `ReplyTo`,
// outside the table's lock. Every request added is answered exactly once, at the latest when the
// table goes. Deadlines are measured on `clock`.
class PendingReplies {
 public:
  explicit PendingReplies(std::shared_ptr<const WaitClock> clock) : clock_(std::move(clock)) {}
  PendingReplies(const PendingReplies&) = delete;
  PendingReplies& operator=(const PendingReplies&) = delete;
  ~PendingReplies();

  void add(uint64_t id, Instant deadline, ReplyTo reply_to);
  // Answers the request of `id` if it still waits; does nothing otherwise.
  void answer(uint64_t id, bridge::Reply reply);
  // Answers every waiting request with `error`.
  void fail_all(std::string_view error);

  // While it exists, a thread of its own answers "the driver's app did not answer" to each
  // request whose deadline passes. One at a time per table: one for each connection.
  class DeadlineWatch {
   public:
    explicit DeadlineWatch(PendingReplies& pending);
    DeadlineWatch(const DeadlineWatch&) = delete;
    DeadlineWatch& operator=(const DeadlineWatch&) = delete;
    ~DeadlineWatch();

   private:
    PendingReplies& pending_;
    Thread thread_;
  };

 private:
  struct Waiting {
    Instant deadline;
    ReplyTo reply_to;
  };

  void watch_deadlines();

  const std::shared_ptr<const WaitClock> clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<uint64_t, Waiting> waiting_;
  // Wakes the watch, whose next deadline may have come nearer.
  uint64_t additions_ = 0;
  bool watched_ = false;
};

}  // namespace corvane::remote
