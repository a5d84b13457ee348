#include "native/backup/staging.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

#include "backup/archive/temp_files.h"
#include "base/uuid.h"

namespace corvane::native::backup {
namespace {

constexpr int staging_mode = 0700;

}  // namespace

StagingDir& StagingDir::operator=(StagingDir&& other) noexcept {
  StagingDir dropped(std::move(*this));
  path_ = std::exchange(other.path_, {});
  return *this;
}

StagingDir::~StagingDir() {
  if (!path_.empty()) {
    std::ignore = remove_folder(path_);
  }
}

Path default_cache_dir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && Path(cache).is_absolute()) {
    return Path(cache) / "com.corvane.app";
  }
  const char* home = std::getenv("HOME");
  return Path(home ? home : "/tmp") / ".cache" / "com.corvane.app";
}

Result<StagingDir> make_staging_dir(const Path& cache_dir) {
  TRY(create_folder(cache_dir));
  const Path folder = cache_dir / ("backup-" + new_uuid());
  if (::mkdir(folder.c_str(), staging_mode) != 0) {
    return fail(os_error_text());
  }
  return StagingDir(folder);
}

void remove_abandoned_staging_dirs(const Path& cache_dir, fs::file_time_type now) {
  constexpr std::string_view prefix = "backup-";
  constexpr size_t uuid_chars = 36;
  for (const Path& folder : list_folder(cache_dir)) {
    const std::string name = folder.filename().string();
    std::error_code error;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + uuid_chars ||
        !fs::is_directory(fs::symlink_status(folder, error))) {
      continue;
    }
    const fs::file_time_type changed = fs::last_write_time(folder, error);
    if (!error && now - changed >= abandoned_staging_age) {
      std::ignore = remove_folder(folder);
    }
  }
}

Result<StagingDir> stage_archive(const Path& cache_dir, const Path& chosen) {
  StagingDir staging = TRY(make_staging_dir(cache_dir));
  File source = TRY(File::open(chosen));
  File staged = TRY(File::create_new(staging.archive()));
  const uint64_t copied =
      TRY(corvane::backup::copy_limited(source, staged, max_staged_archive_bytes + 1));
  if (copied > max_staged_archive_bytes) {
    return fail("backup exceeds the archive size limit");
  }
  TRY(staged.sync());
  return staging;
}

void PreviewTable::sweep(Instant now) {
  std::erase_if(entries_, [&](const auto& entry) {
    return std::chrono::floor<std::chrono::seconds>(now - entry.second.created) >= lifetime;
  });
}

Result<std::string> PreviewTable::register_preview(StagingDir staging, Instant now) {
  std::lock_guard lock(mutex_);
  sweep(now);
  if (entries_.size() >= max_previews) {
    return fail("too many backup previews; discard a preview first");
  }
  std::string token = new_uuid();
  entries_.emplace(token, Entry{std::move(staging), now});
  return token;
}

Result<StagingDir> PreviewTable::take_preview(const std::string& token, Instant now) {
  std::lock_guard lock(mutex_);
  sweep(now);
  const auto found = entries_.find(token);
  if (found == entries_.end()) {
    return fail("backup preview expired; choose the file again");
  }
  StagingDir staging = std::move(found->second.staging);
  entries_.erase(found);
  return staging;
}

void PreviewTable::discard_preview(const std::string& token, Instant now) {
  std::lock_guard lock(mutex_);
  sweep(now);
  entries_.erase(token);
}

void PreviewTable::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace corvane::native::backup
