/*
 * Charges a page's message memory first to its own allowance and, past that, to the shared atomic
 * budget. The account draws from the budget before it maps memory, and returns its draw as its
 * total falls.
 */
#include "overlay/message_budget.h"

#include <algorithm>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace corvane::overlay {
namespace {

size_t beyond(size_t held, size_t allowance) {
  return held > allowance ? held - allowance : 0;
}

size_t mapped_size(size_t bytes) {
  static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up to whole system pages, at least one: with pages of 4096, 5000 becomes 8192 and 0
  // becomes 4096.
  return (std::max<size_t>(bytes, 1) + page - 1) / page * page;
}

}  // namespace

bool MessageBudget::take(size_t bytes) {
  size_t held = held_.load();
  do {
    // Written as a subtraction so that a huge request cannot overflow the sum; a failed exchange
    // reloads `held` and checks again.
    if (bytes > max_bytes_ - held) {
      return false;
    }
  } while (!held_.compare_exchange_weak(held, held + bytes));
  return true;
}

void MessageBudget::give_back(size_t bytes) {
  held_ -= bytes;
}

const std::shared_ptr<MessageBudget>& program_message_budget() {
  static const auto budget = std::make_shared<MessageBudget>();
  return budget;
}

void* MessageAccount::allocate(size_t bytes) {
  const size_t size = mapped_size(bytes);
  // With 61440 held of an allowance of 65536, 8192 more draws 4096.
  const size_t draw = beyond(held_ + size, allowance_) - drawn_;
  if (!budget_->take(draw)) {
    throw std::length_error("the pages' unfinished messages hold all that they may");
  }
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    budget_->give_back(draw);
    throw std::bad_alloc();
  }
  held_ += size;
  drawn_ += draw;
  return memory;
}

void MessageAccount::deallocate(void* memory, size_t bytes) {
  const size_t size = mapped_size(bytes);
  ::munmap(memory, size);
  held_ -= size;
  const size_t drawn = beyond(held_, allowance_);
  budget_->give_back(drawn_ - drawn);
  drawn_ = drawn;
}

}  // namespace corvane::overlay
