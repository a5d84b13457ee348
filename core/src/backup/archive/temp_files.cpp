/*
 * Handles the temporary files of backups: creating them under unique names, removing them when
 * their guard goes, sweeping up those of killed programs, and copying a finished archive into
 * place. A `TempFileGuard` removes its file unless `keep` was called, so an early return through
 * TRY cleans up after itself. Names tie creation and clean-up together:
 * `remove_abandoned_temp_dbs` takes only names of the shape that `temp_db_path` writes.
 */
#include "backup/archive/temp_files.h"

#include <algorithm>
#include <array>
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

constexpr int private_file_mode = 0600;
constexpr std::string_view temp_db_start = "corvane-";
constexpr std::string_view temp_db_end = ".db";

// SQLite names its journals by adding to the database's name.
constexpr std::array<std::string_view, 3> journal_suffixes = {"-journal", "-wal", "-shm"};

// corvane-<prefix>-<uuid>.db, where the prefix is lower-case letters and hyphens.
bool is_temp_db_name(std::string_view name) {
  // The 2 stands for one character of prefix and the hyphen after it, which keeps the subtraction
  // below from wrapping.
  if (!name.starts_with(temp_db_start) || !name.ends_with(temp_db_end) ||
      name.size() < temp_db_start.size() + 2 + uuid_chars + temp_db_end.size()) {
    return false;
  }
  name.remove_prefix(temp_db_start.size());
  name.remove_suffix(temp_db_end.size());
  // The UUID holds hyphens too, so it is cut off by its length from the end rather than by a
  // search. "corvane-copy-a-", a UUID and ".db" give the prefix "copy-a".
  const std::string_view prefix = name.substr(0, name.size() - uuid_chars - 1);
  return name[prefix.size()] == '-' && is_uuid_text(name.substr(prefix.size() + 1)) &&
         std::ranges::all_of(prefix, [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

bool is_plain_file(const Path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// The journals first: while the database stands, its journals are known by its name.
void remove_with_journals(const Path& database) {
  for (const std::string_view suffix : journal_suffixes) {
    std::ignore = remove_file(database.string() + std::string(suffix));
  }
  std::ignore = remove_file(database);
}

// Whether the kernel refuses to copy between these two files at all, rather than failing to copy.
bool kernel_copy_refused(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF || error == EPERM || error == ETXTBSY;
}

}  // namespace

Result<TempFileGuard> TempFileGuard::create(const std::function<Path()>& new_name, int mode) {
  return TempFileGuard(TRY(HeldPath::create(HeldPath::Kind::file, new_name, mode)));
}

TempFileGuard::~TempFileGuard() {
  if (!keep_ && !path().empty()) {
    remove_with_journals(path());
  }
}

Path temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? Path(folder) : Path("/tmp");
}

// `prefix` must consist of lower-case letters and hyphens, or the sweep will not know the file as
// its own. The name comes from a function, so each call draws a new UUID.
Result<TempFileGuard> temp_db_path(std::string_view prefix) {
  const Path folder = temporary_folder();
  return TempFileGuard::create(
      [&] { return folder / fmt::format("corvane-{}-{}.db", prefix, new_uuid()); },
      private_file_mode);
}

void remove_abandoned_temp_dbs(const Path& folder) {
  for (const Path& entry : list_folder(folder)) {
    const std::string name = entry.filename().string();
    if (is_temp_db_name(name)) {
      // Held until it is gone: a program making a new file checks that its name survived.
      if (const auto abandoned = HeldPath::take_abandoned(HeldPath::Kind::file, entry)) {
        remove_with_journals(entry);
      }
      continue;
    }
    // A journal outlives its database only where a program was killed while removing the two.
    for (const std::string_view suffix : journal_suffixes) {
      if (!name.ends_with(suffix)) {
        continue;
      }
      const std::string_view database =
          std::string_view(name).substr(0, name.size() - suffix.size());
      std::error_code error;
      // Any outcome other than not found, such as a database that cannot be examined, leaves the
      // journal in place.
      if (is_temp_db_name(database) && is_plain_file(entry) &&
          fs::symlink_status(folder / database, error).type() == fs::file_type::not_found) {
        std::ignore = remove_file(entry);
      }
    }
  }
}

// The temporary is a hidden neighbour of the destination, "out/b.zip" giving "out/.b.zip.", a UUID
// and ".tmp", so the closing rename stays in one folder. A destination ending in a slash has no
// file name and is refused.
Result<TempFileGuard> archive_temp_path(const Path& destination) {
  const Path name = destination.filename();
  if (name.empty() || name == "." || name == "..") {
    return fail("backup destination has no file name");
  }
  const Path folder = destination.parent_path();
  return TempFileGuard::create(
      [&] { return folder / fmt::format(".{}.{}.tmp", name.string(), new_uuid()); },
      File::default_mode);
}

uint64_t now_ms() {
  // Clamped before the cast: a reading of -1 would otherwise become 18,446,744,073,709,551,615.
  return static_cast<uint64_t>(std::max<int64_t>(corvane::now_ms(), 0));
}

Status check_pending_journal(const Path& data_dir) {
  struct stat status{};
  const Path journal = data_dir / appdata::journal_file;
  // lstat finds even a dangling link, which counts as a pending journal. A missing data folder
  // counts as no journal.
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

// Copies from the current position of both files. Stopping at `max_bytes` is no error, so a caller
// that needs the whole file must compare sizes. With a limit of 2.5 GiB and a longer source, the
// kernel is asked for 1, 1 and 0.5 GiB if it fills each request.
Result<uint64_t> copy_limited(File& source, File& destination, uint64_t max_bytes) {
  uint64_t copied = 0;
  bool in_kernel = true;
  Bytes buffer;
  while (copied < max_bytes) {
    const auto step = static_cast<size_t>(std::min<uint64_t>(max_bytes - copied, kernel_copy_step));
    if (in_kernel) {
      // Null offsets make the kernel move both descriptors' own positions, so each call continues
      // where the last one stopped.
      const ssize_t count = TEMP_FAILURE_RETRY(::copy_file_range(
          source.descriptor(), nullptr, destination.descriptor(), nullptr, step, 0));
      if (count > 0) {
        copied += static_cast<uint64_t>(count);
        continue;
      }
      if (count == 0) {
        return copied;
      }
      // Only a refusal before the first byte switches to the buffer for the rest of the copy;
      // after that the same error is a failure.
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
  File output = TRY(File::create(temporary.path()));
  const uint64_t copied = TRY(copy_limited(input, output, std::numeric_limits<uint64_t>::max()));
  // Nothing else writes the staged archive; a copy that ended early must not pass for a backup.
  if (copied != TRY(input.size())) {
    return fail("the backup was not copied whole");
  }
  // Synced before the rename, so that the destination's name does not come to stand for data still
  // unwritten. The guard lets go only after the rename, so a failed one still removes the
  // temporary.
  TRY(output.sync());
  TRY(rename_file(temporary.path(), destination));
  temporary.keep();
  return {};
}

}  // namespace corvane::backup
