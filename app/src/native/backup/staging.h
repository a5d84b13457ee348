#pragma once

#include <map>
#include <mutex>
#include <string>

#include "base/clock.h"
#include "base/file.h"
#include "base/held_path.h"
#include "base/result.h"

// The private folders in which exports are written and previewed archives are held, and the table
// of held previews. The user's own file is touched by one copy only.
namespace corvane::native::backup {

inline constexpr uint64_t max_staged_archive_bytes = 8ULL * 1024 * 1024 * 1024;
inline constexpr std::string_view staged_archive_name = "archive.gt7backup";

// Owns one staging folder, which goes with everything in it when the guard is dropped. The
// folder is held by this process while the guard lives (see HeldPath), so that a start of the
// program can tell the folders of a killed run from those of another running copy.
class StagingDir {
 public:
  StagingDir(StagingDir&&) noexcept = default;
  StagingDir& operator=(StagingDir&& other) noexcept;
  StagingDir(const StagingDir&) = delete;
  ~StagingDir();

  const Path& path() const { return folder_.path(); }
  Path archive() const { return path() / staged_archive_name; }

 private:
  friend Result<StagingDir> make_staging_dir(const Path& cache_dir);
  explicit StagingDir(HeldPath folder) : folder_(std::move(folder)) {}

  HeldPath folder_;
};

// $XDG_CACHE_HOME when it is absolute, else ~/.cache, with the application's id.
Path default_cache_dir();

// A new "backup-<uuid>" folder of mode 0700 in the cache folder, which is created if need be.
Result<StagingDir> make_staging_dir(const Path& cache_dir);

// A staging folder outlives its guard only when the program was killed or lost power: previews
// are held in memory alone. Removes the "backup-<uuid>" folders of `cache_dir` that nobody holds;
// those of another running copy of the program, which may share the cache folder, stay. Run at
// start.
void remove_abandoned_staging_dirs(const Path& cache_dir);

// Copies the chosen archive into a new staging folder, refusing one above 8 GiB.
Result<StagingDir> stage_archive(const Path& cache_dir, const Path& chosen);

// Held previews, by token. Every operation first drops those 1,800 s old or older; at most four
// are held.
class PreviewTable {
 public:
  static constexpr auto lifetime = std::chrono::seconds(1800);
  static constexpr size_t max_previews = 4;

  Result<std::string> register_preview(StagingDir staging, Instant now = SteadyClock::now());
  Result<StagingDir> take_preview(const std::string& token, Instant now = SteadyClock::now());
  void discard_preview(const std::string& token, Instant now = SteadyClock::now());
  void clear();

 private:
  struct Entry {
    StagingDir staging;
    Instant created;
  };
  void sweep(Instant now);

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace corvane::native::backup
