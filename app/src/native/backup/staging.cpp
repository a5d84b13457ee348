/*
 * Keeps each archive in a private folder of its own that disappears together with the guard object
 * owning it. A chosen file is copied into such a folder, and the guard is then parked in the
 * preview table under a random token until it is taken out, discarded or too old. Since the guard
 * is moved from hand to hand, an early return or an erased table entry is enough to delete the
 * files. Folders whose process died before its guards could run are cleared separately.
 */
#include "native/backup/staging.h"

#include <cerrno>
#include <cstdlib>

#include "backup/archive/temp_files.h"
#include "base/uuid.h"

namespace corvane::native::backup {
namespace {

constexpr int staging_mode = 0700;
constexpr std::string_view staging_prefix = "backup-";

}  // namespace

// The folder held so far moves into a local, whose destructor deletes it on return. A defaulted
// assignment would replace folder_ without that deletion.
StagingDir& StagingDir::operator=(StagingDir&& other) noexcept {
  StagingDir dropped(std::move(*this));
  folder_ = std::move(other.folder_);
  return *this;
}

// The body runs before folder_ is destroyed, so the folder is still held while it is being
// deleted. The test for an empty path is for a guard whose folder was moved away.
StagingDir::~StagingDir() {
  if (!path().empty()) {
    std::ignore = remove_folder(path());
  }
}

// A relative XDG_CACHE_HOME is ignored. With neither variable usable the result is
// /tmp/.cache/com.corvane.app.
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
  return StagingDir(TRY(HeldPath::create(
      HeldPath::Kind::folder,
      [&] { return cache_dir / (std::string(staging_prefix) + new_uuid()); }, staging_mode)));
}

void remove_abandoned_staging_dirs(const Path& cache_dir) {
  for (const Path& folder : list_folder(cache_dir)) {
    const std::string name = folder.filename().string();
    // Both the prefix and the uuid must match, so a folder such as "backup-notes" is left alone.
    if (!name.starts_with(staging_prefix) ||
        !is_uuid_text(std::string_view(name).substr(staging_prefix.size()))) {
      continue;
    }
    // Held until it is gone: a program making a new folder checks that its name survived.
    if (const auto abandoned = HeldPath::take_abandoned(HeldPath::Kind::folder, folder)) {
      std::ignore = remove_folder(folder);
    }
  }
}

// The staging folder is made first, so a failure in any later step drops the guard and with it the
// partial copy.
Result<StagingDir> stage_archive(const Path& cache_dir, const Path& chosen) {
  StagingDir staging = TRY(make_staging_dir(cache_dir));
  File source = TRY(File::open(chosen));
  File staged = TRY(File::create_new(staging.archive()));
  // One byte beyond the limit is asked for, to tell a full archive from an oversized one:
  // 8,589,934,592 bytes pass, while a count of 8,589,934,593 is refused.
  const uint64_t copied =
      TRY(corvane::backup::copy_limited(source, staged, max_staged_archive_bytes + 1));
  if (copied > max_staged_archive_bytes) {
    return fail("backup exceeds the archive size limit");
  }
  TRY(staged.sync());
  return staging;
}

// The caller must hold mutex_. Ages are cut to whole seconds, so an entry aged 1,799.9 s stays and
// one aged 1,800 s goes, its folder with it.
void PreviewTable::sweep(Instant now) {
  std::erase_if(entries_, [&](const auto& entry) {
    return std::chrono::floor<std::chrono::seconds>(now - entry.second.created) >= lifetime;
  });
}

// Sweeping before the count keeps expired previews from using up places. On refusal `staging` is
// destroyed, which deletes the folder just staged.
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
  // The guard is moved out before the entry is erased; otherwise erasing would delete the folder.
  // A token therefore works once.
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
