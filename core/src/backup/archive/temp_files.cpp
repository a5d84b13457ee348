#include "backup/archive/temp_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

#include "appdata/layout.h"
#include "base/clock.h"
#include "base/uuid.h"

namespace corvane::backup {
namespace {

constexpr size_t copy_step = 65'536;

Path temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? Path(folder) : Path("/tmp");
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

Status copy_to_destination(const Path& source, const Path& destination) {
  TempFileGuard temporary = TRY(archive_temp_path(destination));
  File input = TRY(File::open(source));
  File output = TRY(File::create_new(temporary.path()));
  Bytes buffer(copy_step);
  while (true) {
    const size_t got = TRY(input.read(buffer));
    if (got == 0) {
      break;
    }
    TRY(output.write(ByteView(buffer.data(), got)));
  }
  TRY(output.sync());
  TRY(rename_file(temporary.path(), destination));
  temporary.keep();
  return {};
}

}  // namespace corvane::backup
