#pragma once

#include <cstdint>

namespace corvane::bench {

// Every call of the global operator new in this program so far, from any thread.
uint64_t allocations();

}  // namespace corvane::bench
