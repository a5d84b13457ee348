#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

// What the pages' unfinished messages hold. Each page reads its messages into memory of its own,
// mapped from the system and unmapped the moment it is freed, so that the memory goes back when a
// message is done or its page goes; beyond a small allowance, every page draws it from one budget
// of the whole program, so that many pages each sending a long message cannot fill the memory
// between them.
namespace corvane::overlay {

// What all pages' unfinished messages may hold together, beyond their allowances. A message of
// the largest size a page may send (64 MiB) still fits alone: its buffer doubles to that from
// 32 MiB, and holds both for the moment of the copy.
inline constexpr size_t max_unfinished_message_bytes = size_t{96} * 1024 * 1024;

// What each page may hold without drawing on the budget: pages that have taken all of it never
// stop another page's requests, which are a few hundred bytes.
inline constexpr size_t page_message_allowance = size_t{64} * 1024;

// Safe to use from every page's thread at once.
class MessageBudget {
 public:
  explicit MessageBudget(size_t max_bytes = max_unfinished_message_bytes) : max_bytes_(max_bytes) {}
  MessageBudget(const MessageBudget&) = delete;
  MessageBudget& operator=(const MessageBudget&) = delete;

  // False, and nothing is taken, when fewer than `bytes` are left.
  bool take(size_t bytes);
  void give_back(size_t bytes);
  size_t held() const { return held_.load(); }

 private:
  const size_t max_bytes_;
  std::atomic<size_t> held_ = 0;
};

// The budget that the program's page sockets share unless they are handed another.
const std::shared_ptr<MessageBudget>& program_message_budget();

// What one page holds. Its page's thread only.
class MessageAccount {
 public:
  MessageAccount(std::shared_ptr<MessageBudget> budget, size_t allowance)
      : budget_(std::move(budget)), allowance_(allowance) {}
  MessageAccount(const MessageAccount&) = delete;
  MessageAccount& operator=(const MessageAccount&) = delete;
  ~MessageAccount() { budget_->give_back(drawn_); }

  // Mapped memory of at least `bytes`; throws std::length_error when the budget cannot give it,
  // which the WebSocket layer reads as a message that is too long, and std::bad_alloc when the
  // system cannot.
  void* allocate(size_t bytes);
  void deallocate(void* memory, size_t bytes);

 private:
  std::shared_ptr<MessageBudget> budget_;
  const size_t allowance_;
  size_t held_ = 0;
  size_t drawn_ = 0;  // Of `held_`, what is beyond the allowance.
};

// The allocator of a page's incoming buffer, which every copy of it shares the account of.
template <typename T>
class MessageAllocator {
 public:
  using value_type = T;

  explicit MessageAllocator(std::shared_ptr<MessageAccount> account)
      : account_(std::move(account)) {}
  template <typename U>
  MessageAllocator(const MessageAllocator<U>& other)  // NOLINT(google-explicit-constructor)
      : account_(other.account()) {}

  T* allocate(size_t count) { return static_cast<T*>(account_->allocate(count * sizeof(T))); }
  void deallocate(T* memory, size_t count) { account_->deallocate(memory, count * sizeof(T)); }

  const std::shared_ptr<MessageAccount>& account() const { return account_; }

  template <typename U>
  bool operator==(const MessageAllocator<U>& other) const {
    return account_ == other.account();
  }

 private:
  std::shared_ptr<MessageAccount> account_;
};

}  // namespace corvane::overlay
