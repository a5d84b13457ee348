/*
 * Writes and removes track files, holding on to any text whose write failed. The lock is held
 * during the disk work as well as the map change, so the file and its waiting text change as one
 * step.
 */
#include "track/unsaved_tracks.h"

#include <algorithm>
#include <iterator>

#include "base/text.h"
#include "logging/log.h"

namespace corvane::track {
namespace {

// The library's, which logs the failures that this answers.
constexpr logging::Target logger("corvane_core::track::library");

}  // namespace

Status write_track_text(const Path& file, std::string_view text) {
  return replace_file(file, with_extension(file, "json.tmp"), text);
}

Status UnsavedTracks::write(const Path& file, std::string text) {
  const std::lock_guard lock(mutex_);
  Status written = write_track_text(file, text);
  if (written) {
    waiting_.erase(file);
  } else {
    // The text is moved only here, after the write has finished reading it.
    waiting_.insert_or_assign(file, std::move(text));
  }
  return written;
}

Status UnsavedTracks::remove(const Path& file) {
  const std::lock_guard lock(mutex_);
  // Dropped first and whatever the removal returns, so a later retry cannot recreate the file.
  waiting_.erase(file);
  return remove_file(file);
}

void UnsavedTracks::write_again() {
  const std::lock_guard lock(mutex_);
  // The predicate does the writing itself: true drops an entry that is now on disk, false keeps it
  // for next time.
  std::erase_if(waiting_, [](const auto& waiting) {
    const auto& [file, text] = waiting;
    if (!write_track_text(file, text)) {
      return false;
    }
    logger.info("saved track file {} after all", repair_utf8(file.native()));
    return true;
  });
}

std::map<Path, std::string> UnsavedTracks::waiting_in(const Path& folder) const {
  const std::lock_guard lock(mutex_);
  std::map<Path, std::string> texts;
  std::ranges::copy_if(waiting_, std::inserter(texts, texts.end()),
                       [&](const auto& waiting) { return waiting.first.parent_path() == folder; });
  return texts;
}

size_t UnsavedTracks::count() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size();
}

void UnsavedTracks::forget_all() {
  const std::lock_guard lock(mutex_);
  waiting_.clear();
}

}  // namespace corvane::track
