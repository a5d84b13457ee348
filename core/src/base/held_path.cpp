#include "base/held_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

// A sweep needs the lock for a moment only; two lost races in a row would take two programs
// starting at that very moment, each time.
constexpr int creation_tries = 3;

bool names_descriptor(const Path& path, int descriptor) {
  struct stat named{};
  struct stat held{};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(descriptor, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

void remove_made(HeldPath::Kind kind, const Path& path) {
  if (kind == HeldPath::Kind::file) {
    ::unlink(path.c_str());
  } else {
    ::rmdir(path.c_str());
  }
}

// The new file or folder, open; none when it vanished before it could be opened.
Result<Descriptor> make(HeldPath::Kind kind, const Path& path, int mode) {
  if (kind == HeldPath::Kind::file) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      return fail(os_error_text());
    }
    return Descriptor(fd);
  }
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) {
    return fail(os_error_text());
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) {
    const std::string error = os_error_text();
    remove_made(kind, path);
    return fail(error);
  }
  return Descriptor(fd);
}

}  // namespace

HeldPath& HeldPath::operator=(HeldPath&& other) noexcept {
  HeldPath dropped(std::move(*this));
  path_ = std::exchange(other.path_, {});
  lock_ = std::move(other.lock_);
  return *this;
}

Result<HeldPath> HeldPath::create(Kind kind, const std::function<Path()>& new_name, int mode) {
  for (int attempt = 0; attempt < creation_tries; ++attempt) {
    Path path = new_name();
    Descriptor lock = TRY(make(kind, path, mode));
    if (!lock) {
      continue;
    }
    // A sweep that holds the lock is removing the name; once it is done the name is gone.
    if (TEMP_FAILURE_RETRY(::flock(lock.get(), LOCK_EX)) != 0) {
      const std::string error = os_error_text();
      remove_made(kind, path);
      return fail(error);
    }
    if (names_descriptor(path, lock.get())) {
      return HeldPath(std::move(path), std::move(lock));
    }
  }
  return fail("a new temporary name was removed as soon as it was made");
}

std::optional<HeldPath> HeldPath::take_abandoned(Kind kind, const Path& path) {
  // Not blocking, so that a pipe at the name cannot hold the opening.
  const int flags =
      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (kind == Kind::folder ? O_DIRECTORY : 0);
  Descriptor lock(::open(path.c_str(), flags));
  struct stat status{};
  if (!lock || ::fstat(lock.get(), &status) != 0 ||
      (kind == Kind::file ? !S_ISREG(status.st_mode) : !S_ISDIR(status.st_mode))) {
    return std::nullopt;
  }
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    return std::nullopt;
  }
  return HeldPath(path, std::move(lock));
}

}  // namespace corvane
