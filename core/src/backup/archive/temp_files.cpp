#include "backup/archive/temp_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include "appdata/layout.h"
#include "base/clock.h"
#include "base/uuid.h"

namespace corvane::backup {
namespace {

constexpr size_t kernel_copy_step = 1 << 30;
constexpr size_t buffer_copy_step = 8'192;

Path temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? Path(folder) : Path("/tmp");
}

// Whether the kernel refuses to copy between these two files at all, rather than failing to copy.
bool kernel_copy_refused(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF || error == EPERM || error == ETXTBSY;
}

}  // namespace

TempFileGuard::~TempFileGuard() {
  if (!keep_ && !path_.empty()) {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
}

TempFileGuard temp_db_path(std::string_view prefix) {
  return TempFileGuard(temporary_folder() / fmt::format("corvane-{}-{}.db", prefix, new_uuid()));
}

Result<TempFileGuard> archive_temp_path(const Path& destination) {
  const Path name = destination.filename();
  if (name.empty() || name == "." || name == "..") {
    return fail("backup destination has no file name");
  }
  return TempFileGuard(destination.parent_path() /
                       fmt::format(".{}.{}.tmp", name.string(), new_uuid()));
}

uint64_t now_ms() {
  return static_cast<uint64_t>(std::max<int64_t>(corvane::now_ms(), 0));
}

Status check_pending_journal(const Path& data_dir) {
  struct stat status{};
  const Path journal = data_dir / appdata::journal_file;
  if (::lstat(journal.c_str(), &status) == 0) {
    return fail("session writer has a pending journal; retry after saving completes");
  }
  if (errno != ENOENT && errno != ENOTDIR) {
    return fail("cannot inspect session writer journal: {}", os_error_text());
  }
  return {};
}

void remove_files(const std::vector<Path>& paths) {
  for (const Path& path : paths) {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
}

Result<uint64_t> copy_limited(File& source, File& destination, uint64_t max_bytes) {
  uint64_t copied = 0;
  bool in_kernel = true;
  Bytes buffer;
  while (copied < max_bytes) {
    const auto step = static_cast<size_t>(std::min<uint64_t>(max_bytes - copied, kernel_copy_step));
    if (in_kernel) {
      const ssize_t count = TEMP_FAILURE_RETRY(::copy_file_range(
          source.descriptor(), nullptr, destination.descriptor(), nullptr, step, 0));
      if (count > 0) {
        copied += static_cast<uint64_t>(count);
        continue;
      }
      if (count == 0) {
        return copied;
      }
      if (copied != 0 || !kernel_copy_refused(errno)) {
        return fail(os_error_text());
      }
      in_kernel = false;
    }
    buffer.resize(buffer_copy_step);
    const size_t got = TRY(source.read(std::span(buffer.data(), std::min(step, buffer_copy_step))));
    if (got == 0) {
      return copied;
    }
    TRY(destination.write(ByteView(buffer.data(), got)));
    copied += got;
  }
  return copied;
}

Status copy_to_destination(const Path& source, const Path& destination) {
  TempFileGuard temporary = TRY(archive_temp_path(destination));
  File input = TRY(File::open(source));
  File output = TRY(File::create_new(temporary.path()));
  const uint64_t copied = TRY(copy_limited(input, output, std::numeric_limits<uint64_t>::max()));
  // Nothing else writes the staged archive; a copy that ended early must not pass for a backup.
  if (copied != TRY(input.size())) {
    return fail("the backup was not copied whole");
  }
  TRY(output.sync());
  TRY(rename_file(temporary.path(), destination));
  temporary.keep();
  return {};
}

}  // namespace corvane::backup
