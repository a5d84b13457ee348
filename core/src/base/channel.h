#pragma once

#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/clock.h"
#include "base/wait_clock.h"

// A queue between threads with many senders and one receiver. Each side learns when the other is
// gone, so nobody waits for ever for a thread that has ended. It also serves for a single answer.
namespace corvane {

enum class SendResult { sent, full, closed };

namespace detail {

template <typename T>
struct ChannelState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<T> queue;
  size_t capacity = 0;
  bool senders_gone = false;
  bool receiver_gone = false;
};

// Shared by all copies of a Sender: when the last one goes, the receiver is told.
template <typename T>
struct SendingSide {
  explicit SendingSide(std::shared_ptr<ChannelState<T>> shared) : state(std::move(shared)) {}
  SendingSide(const SendingSide&) = delete;
  SendingSide& operator=(const SendingSide&) = delete;

  ~SendingSide() {
    const std::lock_guard lock(state->mutex);
    state->senders_gone = true;
    state->changed.notify_all();
  }

  std::shared_ptr<ChannelState<T>> state;
};

}  // namespace detail

// Copy it for each sender. One made by default belongs to no channel and counts as closed.
template <typename T>
class Sender {
 public:
  Sender() = default;
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state)
      : side_(std::make_shared<detail::SendingSide<T>>(std::move(state))) {}

  // Never waits. A value that is not sent is dropped.
  SendResult try_send(T value) const {
    if (!side_) {
      return SendResult::closed;
    }
    auto& state = *side_->state;
    {
      const std::lock_guard lock(state.mutex);
      if (state.receiver_gone) {
        return SendResult::closed;
      }
      if (state.queue.size() >= state.capacity) {
        return SendResult::full;
      }
      state.queue.push_back(std::move(value));
    }
    state.changed.notify_one();
    return SendResult::sent;
  }

  bool send(T value) const { return try_send(std::move(value)) == SendResult::sent; }

 private:
  std::shared_ptr<detail::SendingSide<T>> side_;
};

template <typename T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }

  // Drops what is still queued, which in turn closes any reply channels in it.
  ~Receiver() {
    std::deque<T> unread;
    if (state_) {
      const std::lock_guard lock(state_->mutex);
      state_->receiver_gone = true;
      unread.swap(state_->queue);
    }
  }

  // Waits for a value; nothing means that the channel is closed.
  std::optional<T> receive() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [this] { return ready(); });
    return pop();
  }

  // Nothing means that the time ran out or the channel is closed; closed() tells which.
  std::optional<T> receive_for(SteadyClock::duration timeout) {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, timeout, [this] { return ready(); });
    return pop();
  }

  // The same, with the deadline on `clock`.
  std::optional<T> receive_until(const WaitClock& clock, Instant deadline) {
    std::unique_lock lock(state_->mutex);
    clock.wait_until(lock, state_->changed, deadline, [this] { return ready(); });
    return pop();
  }

  std::optional<T> try_receive() {
    const std::lock_guard lock(state_->mutex);
    return pop();
  }

  // Every sender is gone and everything sent has been received.
  bool closed() const {
    const std::lock_guard lock(state_->mutex);
    return state_->senders_gone && state_->queue.empty();
  }

 private:
  bool ready() const { return !state_->queue.empty() || state_->senders_gone; }

  std::optional<T> pop() {
    if (state_->queue.empty()) {
      return std::nullopt;
    }
    std::optional<T> value(std::in_place, std::move(state_->queue.front()));
    state_->queue.pop_front();
    return value;
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

// auto [sender, receiver] = make_channel<Command>();
template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel(
    size_t capacity = std::numeric_limits<size_t>::max()) {
  auto state = std::make_shared<detail::ChannelState<T>>();
  state->capacity = capacity;
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace corvane
