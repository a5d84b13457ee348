/*
 * Copies archive entries to disk in steps, hashing the very bytes that it writes, so one pass both
 * extracts and verifies. restore_database puts extract_entry to work on a temporary file, while
 * the path check and the removal of database files work on the data folder alone.
 */
#include "backup/restore/extraction.h"

#include <cerrno>
#include <limits>

#include <sys/stat.h>

#include "appdata/layout.h"
#include "backup/archive/entry_readers.h"
#include "backup/archive/inventory.h"
#include "backup/archive/sha256_stream.h"
#include "base/text.h"

namespace corvane::backup {
namespace {

constexpr size_t copy_step = 65'536;

}  // namespace

Result<uint64_t> extract_entry(ValidatedArchive& archive, std::string_view name,
                               File& destination) {
  const auto listed = archive.inventory.find(std::string(name));
  const auto index = archive.zip.find(name);
  // Both are needed: the inventory gives the expected size and digest, the ZIP directory the
  // bytes.
  if (listed == archive.inventory.end() || !index) {
    return fail("archive file is missing: {}", name);
  }
  const BackupEntry& entry = listed->second;
  EntryStream stream = TRY(archive.zip.open_entry(*index));
  Sha256Stream digest;
  Bytes buffer(copy_step);
  uint64_t total = 0;
  while (true) {
    const auto got = stream.read(buffer);
    if (!got) {
      return fail("could not read {}: {}", name, got.error());
    }
    if (*got == 0) {
      break;
    }
    // Compared by subtraction, because the sum itself could wrap.
    if (*got > std::numeric_limits<uint64_t>::max() - total) {
      return fail("entry size overflow");
    }
    total += *got;
    // Checked before the write, so the destination never exceeds the listed size. For 100,000
    // bytes, two full steps make 131,072 and the second is not written.
    if (total > entry.size) {
      return fail("archive entry exceeds manifest size: {}", name);
    }
    const ByteView bytes(buffer.data(), *got);
    digest.feed(bytes);
    TRY(destination.write(bytes));
  }
  // An entry that ends early is caught here. The listed digest may be in either letter case.
  if (total != entry.size || digest.hex() != to_ascii_lower(entry.sha256)) {
    return fail("archive entry changed after validation: {}", name);
  }
  return total;
}

Result<TempDatabaseFile> restore_database(ValidatedArchive& archive) {
  if (!archive.inventory.contains(std::string(appdata::database_file))) {
    return fail("backup database is missing");
  }
  TempDatabaseFile database = TRY(temp_db_path("restore-database"));
  File file = TRY(File::create(database.path()));
  TRY(extract_entry(archive, appdata::database_file, file));
  TRY(file.sync());
  return database;
}

Status safe_destination(const Path& root, const Path& destination) {
  if (!starts_with_components(destination, root)) {
    return fail("restore destination escapes app data");
  }
  // Starts below `root` and stops before the last component: for /d and /d/tracks/a.json only
  // /d/tracks is examined.
  Path walked = root;
  auto piece = std::next(destination.begin(), std::distance(root.begin(), root.end()));
  for (; piece != destination.end() && std::next(piece) != destination.end(); ++piece) {
    walked /= *piece;
    struct stat status{};
    // lstat reports a link itself, where stat would follow it and hide it.
    if (::lstat(walked.c_str(), &status) != 0) {
      if (errno == ENOENT) {
        continue;
      }
      return fail(os_error_text());
    }
    if (S_ISLNK(status.st_mode)) {
      return fail("app data destination traverses a symbolic link: {}", walked.string());
    }
    if (!S_ISDIR(status.st_mode)) {
      return fail("restore parent is not a directory: {}", walked.string());
    }
  }
  return {};
}

Result<std::string> file_sha256(const Path& path) {
  return TRY(hash_file(path, std::numeric_limits<uint64_t>::max())).sha256;
}

void remove_database_files(const Path& folder) {
  const std::string name(appdata::database_file);
  // The side files go too, since SQLite could apply a stale log to a new database of the same
  // name.
  remove_files({folder / name, folder / (name + "-wal"), folder / (name + "-shm")});
}

}  // namespace corvane::backup
