#include "allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace corvane::bench {
namespace {

std::atomic<uint64_t> count{0};

void* allocate(std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

uint64_t allocations() {
  return count.load(std::memory_order_relaxed);
}

}  // namespace corvane::bench

// The aligned and sized forms fall back on these. The nothrow one is written out as well, for the
// sanitizers replace it with their own, which frees with a delete that does not match this one.
void* operator new(std::size_t size) {
  return corvane::bench::allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  try {
    return corvane::bench::allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}
