/*
 * Threads that name the same path share one recursive mutex, found through a process-wide table of
 * weak pointers.
 */
#include "base/path_lock.h"

#include <map>

namespace corvane {
namespace {

std::shared_ptr<std::recursive_mutex> mutex_of(const std::filesystem::path& path) {
  static std::mutex table_mutex;
  static std::map<std::filesystem::path, std::weak_ptr<std::recursive_mutex>> table;

  const std::lock_guard lock(table_mutex);
  // Entries whose last PathLock is gone are dropped here, so the table does not keep growing.
  std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
  // Normalizing makes "a/./b" and "a/b" meet in one entry.
  auto& entry = table[path.lexically_normal()];
  auto mutex = entry.lock();
  if (!mutex) {
    mutex = std::make_shared<std::recursive_mutex>();
    entry = mutex;
  }
  return mutex;
}

}  // namespace

PathLock::PathLock(const std::filesystem::path& path) : mutex_(mutex_of(path)), lock_(*mutex_) {}

}  // namespace corvane
