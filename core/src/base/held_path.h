#pragma once

#include <functional>
#include <optional>

#include "base/descriptor.h"
#include "base/file.h"
#include "base/result.h"

namespace corvane {

// A file or folder that this process made and holds with the kernel's lock (an exclusive flock
// on an open descriptor) for as long as the owner lives. The kernel drops the lock however the
// process ends, so whoever finds the name can tell what a killed program left, which it may
// take, from what another running program is using, which it cannot. The path itself is neither
// removed nor kept here: that is the owner's choice.
//
// SQLite locks its files with POSIX record locks, which on Linux never meet an flock, so a
// database may be opened at a held file. Closing any descriptor of a file drops every POSIX
// lock that this process has on it, though: the holder's descriptor is closed only with the
// owner, and the owner must outlive every connection to the database.
class HeldPath {
 public:
  enum class Kind { file, folder };

  HeldPath() = default;
  HeldPath(HeldPath&& other) noexcept
      : path_(std::exchange(other.path_, {})), lock_(std::move(other.lock_)) {}
  HeldPath& operator=(HeldPath&& other) noexcept;
  HeldPath(const HeldPath&) = delete;

  // Creates a file or folder that was not there, with `mode` before the umask, at a name from
  // `new_name`, and holds it. A program that starts and sweeps can remove the new name between
  // its creation and the lock; a fresh name from `new_name` is then tried.
  static Result<HeldPath> create(Kind kind, const std::function<Path()>& new_name, int mode);

  // Holds the file or folder at `path` (never a symbolic link) if nobody holds it now, without
  // waiting. None when someone does, or when it cannot be opened.
  static std::optional<HeldPath> take_abandoned(Kind kind, const Path& path);

  // Empty once moved from.
  const Path& path() const { return path_; }

 private:
  HeldPath(Path path, Descriptor lock) : path_(std::move(path)), lock_(std::move(lock)) {}

  Path path_;
  Descriptor lock_;
};

}  // namespace corvane
