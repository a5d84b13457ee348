#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

namespace corvane {

// Holds a path against the other threads of this process. Different paths never wait for each
// other, and a thread may take a path that it already holds.
class [[nodiscard]] PathLock {
 public:
  explicit PathLock(const std::filesystem::path& path);

 private:
  std::shared_ptr<std::recursive_mutex> mutex_;
  std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace corvane
