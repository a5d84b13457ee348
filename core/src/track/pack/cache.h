#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "base/file.h"

namespace corvane::track {

// Loaded packs by the file they came from, safe to use from any thread. A pack outlives the cache
// entry for as long as someone holds it.
template <typename Pack>
class PackCache {
 public:
  using Shared = std::shared_ptr<const Pack>;

  // The cached pack, or else what `load()` gives, which runs without the lock.
  template <typename Load>
  Shared get(const Path& file, Load load) {
    uint64_t generation = 0;
    {
      const std::shared_lock lock(mutex_);
      if (const auto cached = packs_.find(file); cached != packs_.end()) {
        return cached->second;
      }
      generation = generation_;
    }
    Shared pack = load();
    const std::scoped_lock lock(mutex_);
    // After a clear in the meantime, what was loaded may already be out of date.
    if (generation == generation_) {
      packs_[file] = pack;
    }
    return pack;
  }

  void clear() {
    const std::scoped_lock lock(mutex_);
    packs_.clear();
    ++generation_;
  }

 private:
  std::shared_mutex mutex_;
  std::map<Path, Shared> packs_;
  uint64_t generation_ = 0;
};

}  // namespace corvane::track
