/*
 * Holds the callbacks of waiting requests in a table under one mutex. Whoever ends a wait moves
 * the callback out and erases its entry in one locked step, then calls it with the lock released,
 * so a reply, a passed deadline and a lost connection that race cannot answer one request twice.
 * The watch thread sleeps until the nearest deadline.
 */
#include "remote/pending_replies.h"

#include <vector>

#include "remote/options.h"

namespace corvane::remote {
namespace {

void answer_each(std::vector<ReplyTo>& answers, const bridge::Reply& reply) {
  for (ReplyTo& reply_to : answers) {
    run_guarded("forwarded reply", [&] { reply_to(reply); });
  }
}

}  // namespace

PendingReplies::~PendingReplies() {
  fail_all(connection_lost);
}

void PendingReplies::add(uint64_t id, Instant deadline, ReplyTo reply_to) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.insert_or_assign(id, Waiting{deadline, std::move(reply_to)});
    // A count that only grows shows the watch an addition even when an answer has meanwhile
    // brought the table back to its old size.
    ++additions_;
  }
  changed_.notify_all();
}

void PendingReplies::answer(uint64_t id, bridge::Reply reply) {
  std::vector<ReplyTo> answers;
  {
    const std::lock_guard lock(mutex_);
    const auto entry = waiting_.find(id);
    if (entry == waiting_.end()) {
      return;
    }
    answers.push_back(std::move(entry->second.reply_to));
    waiting_.erase(entry);
  }
  answer_each(answers, reply);
}

void PendingReplies::fail_all(std::string_view error) {
  std::vector<ReplyTo> answers;
  {
    const std::lock_guard lock(mutex_);
    for (auto& [id, waiting] : waiting_) {
      answers.push_back(std::move(waiting.reply_to));
    }
    waiting_.clear();
  }
  answer_each(answers, fail(std::string(error)));
}

void PendingReplies::watch_deadlines() {
  std::unique_lock lock(mutex_);
  while (watched_) {
    const Instant now = clock_->now();
    std::vector<ReplyTo> expired;
    Instant next = Instant::max();
    for (auto entry = waiting_.begin(); entry != waiting_.end();) {
      if (entry->second.deadline <= now) {
        expired.push_back(std::move(entry->second.reply_to));
        entry = waiting_.erase(entry);
      } else {
        next = std::min(next, entry->second.deadline);
        ++entry;
      }
    }
    if (!expired.empty()) {
      // Requests may come and go while the callbacks run unlocked, so the loop scans again instead
      // of sleeping on the `next` it found before.
      lock.unlock();
      answer_each(expired, fail(std::string(no_answer)));
      lock.lock();
    } else {
      // Read under the same lock as the scan, so no addition slips in between. With an empty table
      // `next` stays at `Instant::max()`, and only an addition or the end of the watch matters.
      const uint64_t seen = additions_;
      clock_->wait_until(lock, changed_, next, [&] { return additions_ != seen || !watched_; });
    }
  }
}

PendingReplies::DeadlineWatch::DeadlineWatch(PendingReplies& pending) : pending_(pending) {
  {
    const std::lock_guard lock(pending_.mutex_);
    // Set before the thread starts, or its loop could find false and return at once.
    pending_.watched_ = true;
  }
  thread_ = Thread("gt7-remote", [this] { pending_.watch_deadlines(); });
}

PendingReplies::DeadlineWatch::~DeadlineWatch() {
  {
    const std::lock_guard lock(pending_.mutex_);
    pending_.watched_ = false;
  }
  pending_.changed_.notify_all();
  thread_.join();
}

}  // namespace corvane::remote
