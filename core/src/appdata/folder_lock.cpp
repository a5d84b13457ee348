#include "appdata/folder_lock.h"

#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/text.h"

namespace corvane::appdata {
namespace {

constexpr size_t max_holder_bytes = 32;

std::string holder_of(const Path& path) {
  const std::string text = read_file(path, max_holder_bytes).value_or("");
  return std::string(trim(text));
}

}  // namespace

Result<FolderLock> FolderLock::take(const Path& data_dir) {
  std::ignore = create_folder(data_dir);
  const Path path = data_dir / folder_lock_file;
  // A read-only folder may still hold the file of an earlier run, which locks as well. Without
  // waiting: a pipe in its place would hold the start until somebody wrote to it.
  constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (descriptor < 0) {
    descriptor = ::open(path.c_str(), O_RDONLY | flags);
  }
  if (descriptor < 0) {
    return FolderLock(Descriptor());
  }
  Descriptor owned(descriptor);
  // What is not a plain file locks nothing that another Corvane would look at.
  struct stat status{};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    return FolderLock(Descriptor());
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      return FolderLock(Descriptor());
    }
    const std::string holder = holder_of(path);
    return fail(
        "Another Corvane{} is already using the data folder {}. This one stops without writing "
        "to it: close the other one first.",
        holder.empty() ? "" : fmt::format(" (process {})", holder), data_dir.string());
  }
  // Only a help for whoever is kept out: the lock does not depend on it.
  const std::string holder = fmt::format("{}\n", ::getpid());
  if (::ftruncate(descriptor, 0) == 0) {
    std::ignore = ::pwrite(descriptor, holder.data(), holder.size(), 0);
  }
  return FolderLock(std::move(owned));
}

}  // namespace corvane::appdata
