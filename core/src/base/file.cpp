#include "base/file.h"

#include <algorithm>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path_lock.h"

namespace corvane {
namespace {

constexpr size_t read_chunk_bytes = size_t{64} * 1024;

Status checked(bool succeeded) {
  if (!succeeded) {
    return fail(os_error_text());
  }
  return {};
}

Status checked(std::error_code error) {
  if (error) {
    return fail(os_error_text(error.value()));
  }
  return {};
}

Status write_synced(const Path& path, std::string_view content, int mode) {
  // A leftover would keep its own permissions, or lead elsewhere if it is a link.
  TRY(remove_file(path));
  File file = TRY(File::create_new(path, mode));
  TRY(file.write(content));
  return file.sync();
}

}  // namespace

bool File::accepts(Kinds kinds, unsigned mode) {
  switch (kinds) {
    case Kinds::plain_file:
      return S_ISREG(mode);
    case Kinds::writable:
      return !S_ISFIFO(mode) && !S_ISSOCK(mode) && !S_ISDIR(mode);
    case Kinds::folder:
      return S_ISDIR(mode);
  }
  return false;
}

Result<File> File::open_with(const Path& path, int flags, int mode, Kinds kinds) {
  // The system would stop reading the name at a zero byte and open another file.
  if (path.native().find('\0') != std::string::npos) {
    return fail(os_error_text(EINVAL));
  }
  // Without O_NONBLOCK a pipe holds the opener until its other end is opened. Checking the kind
  // on the descriptor, not on the name, leaves nothing to swap in between.
  Descriptor descriptor(
      TEMP_FAILURE_RETRY(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode)));
  if (!descriptor && errno == ENXIO) {
    // A pipe that nobody reads, or a socket.
    return fail(std::string(not_a_regular_file));
  }
  TRY(checked(static_cast<bool>(descriptor)));
  struct stat status{};
  TRY(checked(::fstat(descriptor.get(), &status) == 0));
  if (!accepts(kinds, status.st_mode)) {
    return fail(std::string(not_a_regular_file));
  }
  const int status_flags = ::fcntl(descriptor.get(), F_GETFL);
  TRY(checked(status_flags >= 0 &&
              ::fcntl(descriptor.get(), F_SETFL, status_flags & ~O_NONBLOCK) == 0));
  return File(std::move(descriptor));
}

Result<File> File::open(const Path& path) {
  return open_with(path, O_RDONLY, 0, Kinds::plain_file);
}

Result<File> File::open_folder(const Path& path) {
  return open_with(path, O_RDONLY | O_DIRECTORY, 0, Kinds::folder);
}

Result<File> File::create(const Path& path, int mode) {
  return open_with(path, O_RDWR | O_CREAT | O_TRUNC, mode, Kinds::writable);
}

Result<File> File::create_new(const Path& path, int mode) {
  return open_with(path, O_RDWR | O_CREAT | O_EXCL, mode, Kinds::writable);
}

Result<File> File::append(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_APPEND, default_mode, Kinds::writable);
}

Result<size_t> File::read(std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count =
        TEMP_FAILURE_RETRY(::read(descriptor(), buffer.data() + filled, buffer.size() - filled));
    TRY(checked(count >= 0));
    if (count == 0) {
      break;
    }
    filled += static_cast<size_t>(count);
  }
  return filled;
}

Status File::write(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor(), bytes.data(), bytes.size()));
    TRY(checked(count >= 0));
    // A write that takes nothing would take nothing again.
    if (count == 0) {
      return fail("failed to write whole buffer");
    }
    bytes = bytes.subspan(static_cast<size_t>(count));
  }
  return {};
}

Status File::seek(uint64_t offset) {
  return checked(::lseek(descriptor(), static_cast<off_t>(offset), SEEK_SET) >= 0);
}

Status File::sync() {
  return checked(TEMP_FAILURE_RETRY(::fsync(descriptor())) == 0);
}

Result<uint64_t> File::size() const {
  struct stat status{};
  TRY(checked(::fstat(descriptor(), &status) == 0));
  return static_cast<uint64_t>(status.st_size);
}

Result<std::string> read_file(const Path& path, size_t max_bytes) {
  File file = TRY(File::open(path));
  // The size is only a hint: the file may grow, and a kernel's file gives none.
  size_t wanted = TRY(file.size()) + 1;
  std::string content;
  while (wanted - 1 <= max_bytes && content.size() <= max_bytes) {
    const size_t filled = content.size();
    content.resize(filled + wanted);
    const size_t count = TRY(file.read({reinterpret_cast<uint8_t*>(&content[filled]), wanted}));
    content.resize(filled + count);
    if (count < wanted && content.size() <= max_bytes) {
      return content;
    }
    wanted = std::min(read_chunk_bytes, max_bytes) + 1;
  }
  return fail(std::string(file_too_large));
}

Status write_file(const Path& path, std::string_view content) {
  return TRY(File::create(path)).write(content);
}

Status replace_file(const Path& path, const Path& temporary, std::string_view content, int mode) {
  const PathLock lock(path);
  Status status = write_synced(temporary, content, mode);
  if (status) {
    status = rename_file(temporary, path);
  }
  if (!status) {
    std::ignore = remove_file(temporary);
  }
  return status;
}

Status rename_file(const Path& from, const Path& to) {
  TRY(checked(::rename(from.c_str(), to.c_str()) == 0));
  // Not every file system can sync a folder, and the rename has happened either way.
  if (auto folder = File::open_folder(to.has_parent_path() ? to.parent_path() : ".")) {
    std::ignore = folder->sync();
  }
  return {};
}

Status create_folder(const Path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return checked(error);
}

Status remove_file(const Path& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
    return {};
  }
  // A read-only mount refuses before it looks for the file.
  struct stat status{};
  return checked(errno == EROFS && ::lstat(path.c_str(), &status) != 0 && errno == ENOENT);
}

Status remove_folder(const Path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  return checked(error);
}

std::vector<Path> list_folder(const Path& path) {
  std::vector<Path> entries;
  std::error_code error;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  std::ranges::sort(entries, {}, &Path::native);
  return entries;
}

bool path_exists(const Path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

bool is_file(const Path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool is_folder(const Path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

}  // namespace corvane
